// The picture and sound accessors: fixed numbers, loaded once, kept for the run.
#include "core/media.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "framework/base/runtime.h"
#include "framework/ui/resources.h"

namespace zw {
namespace {

// An accessor passes its fixed number to CachedPicture or CachedSound, which look in the one
// shared Caches object and run the current loader only when the number is not there yet.
// Successful loads stay in the maps until they are forgotten or reset. The two kinds fail
// differently: a picture comes back null or raises, while a sound is replaced by a silent object.
// The tables tie each accessor to its number, which lets pictures be dropped by accessor and
// checked before the game needs them.
std::shared_ptr<fw::Picture> LoadFromResources(int number) {
  if (!fw::HasResources()) throw fw::NilObjectException("the application's resources are missing");
  return fw::GetPicture(number);
}

std::shared_ptr<fw::Sound> SoundFromResources(int number) {
  if (!fw::HasResources()) return nullptr;
  return fw::GetSound(number);
}

// The member initialisers are the program-start state, and ResetToProgramStart relies on them: a
// new field needs a default here to be reset as well.
struct Caches {
  media::PictureLoader pictureLoader = LoadFromResources;
  // An installed loader is its own judge of what exists; the resources are checked by file.
  bool pictureLoaderInstalled = false;
  media::SoundLoader soundLoader = SoundFromResources;
  // Pictures and sounds need separate maps because their numbers overlap: 168 is both trousr7 and
  // scuff.
  std::map<int, std::shared_ptr<fw::Picture>> pictures;
  std::map<int, std::shared_ptr<fw::Sound>> sounds;
  std::set<int> soundsReportedMissing;
};

// The object is built on the first call, so an accessor works however early it is used. Resetting
// assigns into this same object, so references to it stay valid.
Caches& caches() {
  static Caches c;
  return c;
}

std::shared_ptr<fw::Picture> CachedPicture(int number) {
  auto& c = caches();
  if (auto it = c.pictures.find(number); it != c.pictures.end()) return it->second;
  // The loader runs before the map is touched, so an exception from it leaves the cache as it was.
  auto picture = c.pictureLoader(number);
  // Null is not stored, because a stored null would be found by the lookup above and end all
  // further attempts.
  if (picture) c.pictures[number] = picture;
  return picture;
}

std::shared_ptr<fw::Sound> CachedSound(int number) {
  auto& c = caches();
  if (auto it = c.sounds.find(number); it != c.sounds.end()) return it->second;
  if (auto sound = c.soundLoader(number)) {
    c.sounds[number] = sound;
    return sound;
  }
  // A missing sound must not stop the game: it plays nothing.
  if (c.soundsReportedMissing.insert(number).second)
    fw::DebugLog("Sound " + std::to_string(number) + " is missing; it stays silent.");
  // Callers get an object and not null, so they need no check of their own. Each call makes a new
  // one, so two requests for a missing sound do not share an object.
  return std::make_shared<fw::Sound>();
}

}  // namespace

// The numbers follow no pattern, so none can be worked out from a neighbour: trousr1 is 183 and
// its mask 174. Each is written again in the Pictures() table, and the two must agree, or
// ForgetPicture and the resource check would act on the wrong picture.
std::shared_ptr<fw::Picture> trousr1() { return CachedPicture(183); }
std::shared_ptr<fw::Picture> trousr2() { return CachedPicture(184); }
std::shared_ptr<fw::Picture> trousr3() { return CachedPicture(185); }
std::shared_ptr<fw::Picture> trousr5() { return CachedPicture(175); }
std::shared_ptr<fw::Picture> trousr6() { return CachedPicture(182); }
std::shared_ptr<fw::Picture> trousr7() { return CachedPicture(168); }
std::shared_ptr<fw::Picture> trousr8() { return CachedPicture(178); }
std::shared_ptr<fw::Picture> trousr9() { return CachedPicture(172); }
std::shared_ptr<fw::Picture> trousr1mask() { return CachedPicture(174); }
std::shared_ptr<fw::Picture> trousr2mask() { return CachedPicture(173); }
std::shared_ptr<fw::Picture> trousr3mask() { return CachedPicture(176); }
std::shared_ptr<fw::Picture> trousr5mask() { return CachedPicture(171); }
std::shared_ptr<fw::Picture> trousr6mask() { return CachedPicture(177); }
std::shared_ptr<fw::Picture> trousr7mask() { return CachedPicture(181); }
std::shared_ptr<fw::Picture> trousr8mask() { return CachedPicture(170); }
std::shared_ptr<fw::Picture> trousr9mask() { return CachedPicture(169); }
std::shared_ptr<fw::Picture> coin11() { return CachedPicture(194); }
std::shared_ptr<fw::Picture> coin21() { return CachedPicture(199); }
std::shared_ptr<fw::Picture> coin31() { return CachedPicture(198); }
std::shared_ptr<fw::Picture> coin41() { return CachedPicture(196); }
std::shared_ptr<fw::Picture> coin51() { return CachedPicture(195); }
std::shared_ptr<fw::Picture> coin11mask() { return CachedPicture(187); }
std::shared_ptr<fw::Picture> coin22mask() { return CachedPicture(201); }
std::shared_ptr<fw::Picture> coin32mask() { return CachedPicture(202); }
std::shared_ptr<fw::Picture> coin42mask() { return CachedPicture(200); }
std::shared_ptr<fw::Picture> coin52mask() { return CachedPicture(188); }
std::shared_ptr<fw::Picture> newback() { return CachedPicture(190); }
std::shared_ptr<fw::Picture> cloud1() { return CachedPicture(192); }
std::shared_ptr<fw::Picture> cloud2() { return CachedPicture(191); }
std::shared_ptr<fw::Picture> cloud1back() { return CachedPicture(189); }
std::shared_ptr<fw::Picture> cloud2back() { return CachedPicture(193); }
std::shared_ptr<fw::Picture> zwickslogo1() { return CachedPicture(205); }
std::shared_ptr<fw::Picture> zwickslogo2() { return CachedPicture(203); }
std::shared_ptr<fw::Picture> zwickslogo3() { return CachedPicture(204); }
std::shared_ptr<fw::Picture> zwickslogo4() { return CachedPicture(206); }

// Types from 4 up sit one below the number in the accessor's name: a team that buys type 7 is
// drawn with trousr8, picture 178. Only the picture asked for is loaded.
std::shared_ptr<fw::Picture> pantpicture(Integer t) {
  switch (t) {
    case 1:
      return trousr1();
    case 2:
      return trousr2();
    case 3:
      return trousr3();
    case 4:
      return trousr5();
    case 5:
      return trousr6();
    case 6:
      return trousr7();
    case 7:
      return trousr8();
    case 8:
      return trousr9();
    default:
      return nullptr;
  }
}

// As with the pictures, these numbers must match their entries in the Sounds() table.
std::shared_ptr<fw::Sound> scuff() { return CachedSound(168); }
std::shared_ptr<fw::Sound> bleep() { return CachedSound(169); }
std::shared_ptr<fw::Sound> Song1() { return CachedSound(170); }
std::shared_ptr<fw::Sound> deedle() { return CachedSound(171); }
std::shared_ptr<fw::Sound> bloop() { return CachedSound(172); }
std::shared_ptr<fw::Sound> burgertime_dies() { return CachedSound(173); }
std::shared_ptr<fw::Sound> Foraro() { return CachedSound(174); }

namespace media {

const std::vector<PictureEntry>& Pictures() {
  // The table holds function pointers, so building it loads nothing.
  static const std::vector<PictureEntry> table = {
      {"trousr1", 183, trousr1},         {"trousr2", 184, trousr2},         {"trousr3", 185, trousr3},
      {"trousr5", 175, trousr5},         {"trousr6", 182, trousr6},         {"trousr7", 168, trousr7},
      {"trousr8", 178, trousr8},         {"trousr9", 172, trousr9},         {"trousr1mask", 174, trousr1mask},
      {"trousr2mask", 173, trousr2mask}, {"trousr3mask", 176, trousr3mask}, {"trousr5mask", 171, trousr5mask},
      {"trousr6mask", 177, trousr6mask}, {"trousr7mask", 181, trousr7mask}, {"trousr8mask", 170, trousr8mask},
      {"trousr9mask", 169, trousr9mask}, {"coin11", 194, coin11},           {"coin21", 199, coin21},
      {"coin31", 198, coin31},           {"coin41", 196, coin41},           {"coin51", 195, coin51},
      {"coin11mask", 187, coin11mask},   {"coin22mask", 201, coin22mask},   {"coin32mask", 202, coin32mask},
      {"coin42mask", 200, coin42mask},   {"coin52mask", 188, coin52mask},   {"newback", 190, newback},
      {"cloud1", 192, cloud1},           {"cloud2", 191, cloud2},           {"cloud1back", 189, cloud1back},
      {"cloud2back", 193, cloud2back},   {"zwickslogo1", 205, zwickslogo1}, {"zwickslogo2", 203, zwickslogo2},
      {"zwickslogo3", 204, zwickslogo3}, {"zwickslogo4", 206, zwickslogo4},
  };
  return table;
}

const std::vector<SoundEntry>& Sounds() {
  static const std::vector<SoundEntry> table = {
      {"scuff", 168, scuff},   {"bleep", 169, bleep}, {"Song1", 170, Song1},
      {"deedle", 171, deedle}, {"bloop", 172, bloop}, {"burgertime_dies", 173, burgertime_dies},
      {"Foraro", 174, Foraro},
  };
  return table;
}

// The accessor's address is matched against the table to find its number; one that is not listed
// erases nothing. Only the cache's share is released: a picture still held elsewhere lives on, and
// the next call then loads a second copy beside it.
void ForgetPicture(std::shared_ptr<fw::Picture> (*accessor)()) {
  for (const PictureEntry& e : Pictures())
    if (e.accessor == accessor) caches().pictures.erase(e.number);
}

// Pictures already cached are still returned without asking the new loader. The flag makes
// MissingPictures ask the accessors instead of looking for resource files.
void SetPictureLoader(PictureLoader loader) {
  caches().pictureLoader = std::move(loader);
  caches().pictureLoaderInstalled = true;
}
// No flag is needed here, since sounds have no check like MissingPictures.
void SetSoundLoader(SoundLoader loader) { caches().soundLoader = std::move(loader); }

// Besides the maps and loaders, this clears the installed flag and the record of logged sounds, so
// a missing sound is logged again.
void ResetToProgramStart() { caches() = Caches{}; }

// With an installed loader the check goes through the accessors, so a cached picture counts as
// present and newly loaded ones stay cached. Without one, nothing enters the cache.
std::vector<int> MissingPictures() {
  std::vector<int> missing;
  const bool installed = caches().pictureLoaderInstalled;
  const bool resources = fw::HasResources();
  for (const auto& entry : Pictures()) {
    // The resources' files are read no further than their headers: each picture is decoded
    // when it is first drawn.
    const bool present = installed ? entry.accessor() != nullptr : resources && fw::HasPicture(entry.number);
    if (!present) missing.push_back(entry.number);
  }
  return missing;
}

std::string MissingPicturesMessage(const std::vector<int>& numbers) {
  std::string list;
  // A copy is sorted, which leaves the caller's list in table order.
  std::vector<int> sorted = numbers;
  std::sort(sorted.begin(), sorted.end());
  for (int n : sorted) list += (list.empty() ? "" : ", ") + std::to_string(n);
  // The list {205, 183} reads "pictures 183, 205 are missing", while {183} alone reads "picture
  // 183 is missing".
  return "Zindlewick cannot start: " + std::string(numbers.size() == 1 ? "picture " : "pictures ") + list +
         (numbers.size() == 1 ? " is" : " are") + " missing from its data folder.";
}

}  // namespace media
}  // namespace zw
