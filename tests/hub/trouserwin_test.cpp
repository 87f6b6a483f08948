// Tests of the pants shop window: the wells by cash, the pick and its summary, OK and Cancel.
#include "hub/trouserwin.h"

#include <gtest/gtest.h>

#include "core/app_fixture.h"
#include "hub/infowin.h"
#include "support/scripted_dialogs.h"

namespace {

using zw::Integer;
namespace Module1 = zw::Module1;

// Drives the pants shop through its own handlers and checks the game state in Module1 around it.
// Open sets cash and current pants, reaches the shop through the manager and activates it. A test
// then picks by a well's MouseDown, which only stages a type and a cost, and ends with OK to
// commit them or Cancel to drop them.
class TrouserwinTest : public zwtest::AppFixture {
 protected:
  // Opens the shop as the manager's pant picture does.
  class zw::trouserwin& Open(Integer money, Integer pants) {
    // Cash and pants must be set before activation, which fills the cash line and enables the
    // wells from them.
    Module1::money = money;
    Module1::panttype = pants;
    zw::infowin().Show();
    zw::infowin().ImageWell1_MouseDown(0, 0);
    auto& shop = zw::trouserwin();
    shop.OnActivate();
    return shop;
  }
  // One character per well in order, '1' for enabled, so a failed comparison shows which wells
  // differ.
  static std::string Enabled(class zw::trouserwin& shop) {
    const fw::ImageWell* wells[] = {&shop.ImageWell1, &shop.ImageWell2, &shop.ImageWell3, &shop.ImageWell4,
                                    &shop.ImageWell5, &shop.ImageWell6, &shop.ImageWell7, &shop.ImageWell8};
    std::string s;
    for (const auto* w : wells) s += w->Enabled() ? '1' : '0';
    return s;
  }
  // A message dialog that the test did not script fails it.
  zwtest::ScriptedDialogs dialogs;
};

TEST_F(TrouserwinTest, StoredLayout) {
  auto& shop = zw::trouserwin();
  EXPECT_EQ(shop.Width(), 558);
  EXPECT_EQ(shop.Height(), 381);
  EXPECT_EQ(shop.Kind(), fw::WindowKind::Sheet);
  EXPECT_EQ(shop.tempcost, 0);
  EXPECT_EQ(shop.StaticText4.Text(), "Fancy Pants\r$15000");
  EXPECT_EQ(shop.ImageWell5.Image(), zw::trousr6());
  EXPECT_EQ(shop.StaticText7.Top(), 159);
  EXPECT_TRUE(shop.PushButton9.Default());
  EXPECT_TRUE(shop.PushButton1.Cancel());
  EXPECT_EQ(shop.ImageWell1.HelpTag(), "These are your basic Zindlewick.");
}

TEST_F(TrouserwinTest, ActivationEnablesWellsByCash) {
  auto& shop = Open(14999, 4);
  // One dollar short of the $15000 shown for Fancy Pants: wells 3 and 4 are off.
  EXPECT_EQ(Enabled(shop), "11001111");
  EXPECT_EQ(shop.StaticText1.Text(), "You Have: $14999");
  EXPECT_EQ(shop.StaticText10.Text(), "");
}

TEST_F(TrouserwinTest, PickThenOkBuysAtThePriceCharged) {
  auto& shop = Open(15000, 1);
  // Starts as saved so that the purchase can be seen to clear it.
  Module1::filesaved = true;
  EXPECT_FALSE(shop.ImageWell3_MouseDown(0, 0));
  EXPECT_EQ(Module1::temppantype, 3);
  EXPECT_EQ(shop.tempcost, 5500);
  EXPECT_EQ(shop.StaticText10.Text(),
            "You are buying Fancy Pants for $5500\nTotal cash after purchase: $9500");
  // Coming back to the shop keeps the pick and its price.
  shop.OnActivate();
  EXPECT_EQ(shop.tempcost, 5500);
  shop.PushButton9.Push();
  // 15000 - 5500 = 9500.
  EXPECT_EQ(Module1::money, 9500);
  EXPECT_EQ(Module1::panttype, 3);
  EXPECT_FALSE(Module1::filesaved);
  EXPECT_EQ(fw::Existing<class zw::trouserwin>(), nullptr);
}

TEST_F(TrouserwinTest, OkWithoutPickAndCancelChangeNothing) {
  auto& shop = Open(300, 2);
  Module1::filesaved = true;
  shop.PushButton9.Push();
  EXPECT_EQ(Module1::money, 300);
  EXPECT_EQ(Module1::panttype, 2);
  EXPECT_TRUE(Module1::filesaved);

  auto& again = Open(300, 2);
  again.ImageWell1_MouseDown(0, 0);
  EXPECT_EQ(again.StaticText10.Text(), "You are buying Basic Pants for $0\nTotal cash after purchase: $300");
  again.PushButton1.Push();
  // Basic Pants cost $0, so cash would stay 300 even after a purchase; the pants type and the
  // saved flag tell Cancel from OK.
  EXPECT_EQ(Module1::money, 300);
  EXPECT_EQ(Module1::panttype, 2);
  EXPECT_TRUE(Module1::filesaved);
  EXPECT_EQ(fw::Existing<class zw::trouserwin>(), nullptr);
}

}  // namespace
