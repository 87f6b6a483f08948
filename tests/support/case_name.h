// Names for parameterised test cases, made from each case's description: stable between runs.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace zwtest {

// "tie with the leader: player ahead" -> "TieWithTheLeaderPlayerAhead" (GoogleTest allows
// letters, digits and underscores only).
inline std::string CaseName(const std::string& what) {
  std::string name;
  bool upper = true;
  for (unsigned char c : what) {
    if (std::isalnum(c)) {
      name += static_cast<char>(upper ? std::toupper(c) : c);
      upper = false;
    } else {
      upper = true;
    }
  }
  return name;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for cases that describe themselves in `what`.
struct NameFromWhat {
  template <class Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return CaseName(info.param.what);
  }
};

}  // namespace zwtest
