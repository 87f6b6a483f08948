// Tests of the race sheet: "Race!" pays and deals, Cancel and the guards of a stale sheet.
#include "hub/lilwin.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "board/Window1.h"
#include "core/app_fixture.h"
#include "core/league.h"
#include "framework/base/text.h"
#include "hub/infowin.h"
#include "hub/trouserwin.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_random.h"

namespace {

using zw::Integer;
namespace Module1 = zw::Module1;

// A week of two races: race 1 with teams 3, 9 and 14 at an entry cost of 12.
class LilwinTest : public zwtest::AppFixture {
 protected:
  void SetUp() override {
    zwtest::AppFixture::SetUp();
    zw::secopenrecords();
    for (Integer i = 1; i <= 25; ++i) {
      Module1::compteam(i)->cash = 100;
      Module1::compteam(i)->pantstype = 1;
    }
    AddRace({3, 9, 14}, 12, 625);
    AddRace({1, 2, 4, 5}, 30, 1000);
    Module1::money = 5;
    Module1::panttype = 1;
    random = std::make_shared<zwtest::ScriptedRandom>();
    Module1::duh = random;
    Module1::cpics = fw::NewPicture(64, 64);
  }
  static void AddRace(std::initializer_list<Integer> teams, Integer cost, Integer length) {
    auto r = std::make_shared<zw::races>();
    r->name = "Race " + fw::Str(length);
    r->length = length;
    for (Integer t : teams) r->contestants(++r->numcontests) = t;
    r->cost = cost;
    Module1::someraces.Append(r);
    Module1::numraces = Module1::someraces.Ubound();
  }
  std::shared_ptr<zwtest::ScriptedRandom> random;
  zwtest::ScriptedDialogs dialogs;
};

TEST_F(LilwinTest, StoredLayout) {
  auto& sheet = zw::lilwin();
  EXPECT_FALSE(sheet.Visible());
  EXPECT_EQ(sheet.Width(), 450);
  EXPECT_EQ(sheet.Height(), 370);
  EXPECT_EQ(sheet.PushButton1.Caption(), "Race!");
  EXPECT_TRUE(sheet.PushButton1.Default());
  EXPECT_EQ(sheet.PushButton2.Caption(), "Cancel");
  EXPECT_TRUE(sheet.PushButton2.Cancel());
}

TEST_F(LilwinTest, RaceChargesEveryoneDealsAndLeavesTheHub) {
  zw::infowin().Show();
  zw::infowin().doupdatestuff();
  zw::infowin().ListBox1_CellClick(0, 0, 0, 0);
  // Every coin of the deal draws 1..9 for Basic pants; the script answers the low bound.
  zw::lilwin().PushButton1.Push();
  EXPECT_EQ(Module1::money, -7);
  for (Integer t = 1; t <= 25; ++t)
    EXPECT_EQ(Module1::compteam(t)->cash, (t == 3 || t == 9 || t == 14) ? 88 : 100) << t;
  // 70 coins for the player's board and for each of the three contestants' boards.
  const auto& draws = random->Draws();
  EXPECT_EQ(std::count(draws.begin(), draws.end(), zwtest::Draw{1, 9}), 4 * 70);
  for (Integer c = 1; c <= 10; ++c)
    for (Integer r = 1; r <= 7; ++r) EXPECT_EQ(Module1::blobval(c, r), 1);
  EXPECT_TRUE(zw::Window1().Visible());
  EXPECT_EQ(fw::Existing<class zw::infowin>(), nullptr);
  EXPECT_EQ(fw::Existing<class zw::lilwin>(), nullptr);
}

TEST_F(LilwinTest, RaceWaitsForAnOpenShopAndItsPendingPurchase) {
  // Guards the fault where "Race!" with the shop up started the race and dropped the purchase.
  Module1::money = 400;
  zw::infowin().Show();
  zw::infowin().doupdatestuff();
  zw::infowin().ListBox1_CellClick(0, 0, 0, 0);
  zw::infowin().ImageWell1_MouseDown(0, 0);
  class zw::trouserwin& shop = zw::trouserwin();
  ASSERT_TRUE(shop.Visible());
  shop.ImageWell2.MouseDown(1, 1);  // Jeans, pending
  zw::lilwin().PushButton1.Push();
  EXPECT_EQ(Module1::money, 400);
  EXPECT_TRUE(random->Draws().empty());
  EXPECT_EQ(fw::Existing<class zw::Window1>(), nullptr);
  EXPECT_TRUE(shop.Visible());
  EXPECT_EQ(Module1::temppantype, 2);
  EXPECT_TRUE(zw::lilwin().Visible());
  shop.PushButton9.Push();  // the purchase is made
  EXPECT_EQ(Module1::panttype, 2);
  zw::lilwin().PushButton1.Push();  // and now the race starts
  EXPECT_EQ(Module1::money, 400 - 300 - 12);
  EXPECT_TRUE(zw::Window1().Visible());
}

TEST_F(LilwinTest, RaceWithoutAWeeksRaceActsAsCancel) {
  // Guards a sheet left open across a load: the picked number may lie outside the new week.
  for (Integer c : {0, 3, -1}) {
    Module1::currace = c;
    Module1::changes = false;
    zw::lilwin().PushButton1.Push();
    EXPECT_TRUE(Module1::changes) << c;
    EXPECT_EQ(Module1::money, 5);
    EXPECT_EQ(Module1::compteam(3)->cash, 100);
    EXPECT_TRUE(random->Draws().empty());
    EXPECT_EQ(fw::Existing<class zw::lilwin>(), nullptr);
    EXPECT_EQ(fw::Existing<class zw::Window1>(), nullptr);
  }
}

TEST_F(LilwinTest, CancelKeepsTheManagersLists) {
  Module1::currace = 1;
  zw::lilwin().PushButton2.Push();
  EXPECT_TRUE(Module1::changes);
  EXPECT_EQ(Module1::money, 5);
  EXPECT_EQ(fw::Existing<class zw::lilwin>(), nullptr);
}

TEST_F(LilwinTest, CloseHubSheetsClosesWithoutCreating) {
  zw::closehubsheets();
  EXPECT_EQ(fw::Existing<class zw::lilwin>(), nullptr);
  EXPECT_EQ(fw::Existing<class zw::trouserwin>(), nullptr);
  zw::lilwin();
  zw::trouserwin();
  zw::closehubsheets();
  EXPECT_EQ(fw::Existing<class zw::lilwin>(), nullptr);
  EXPECT_EQ(fw::Existing<class zw::trouserwin>(), nullptr);
}

}  // namespace
