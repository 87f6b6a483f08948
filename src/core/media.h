// The game's pictures and sounds: one accessor per resource, each loading a fixed number once.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/module1.h"
#include "framework/ui/picture.h"
#include "framework/ui/sound.h"

namespace zw {

// Pictures. Each returns the picture kept from its first successful load, or nil when the
// resource is missing (asked for again at the next call).
std::shared_ptr<fw::Picture> trousr1();
std::shared_ptr<fw::Picture> trousr2();
std::shared_ptr<fw::Picture> trousr3();
std::shared_ptr<fw::Picture> trousr5();
std::shared_ptr<fw::Picture> trousr6();
std::shared_ptr<fw::Picture> trousr7();
std::shared_ptr<fw::Picture> trousr8();
std::shared_ptr<fw::Picture> trousr9();
std::shared_ptr<fw::Picture> trousr1mask();
std::shared_ptr<fw::Picture> trousr2mask();
std::shared_ptr<fw::Picture> trousr3mask();
std::shared_ptr<fw::Picture> trousr5mask();
std::shared_ptr<fw::Picture> trousr6mask();
std::shared_ptr<fw::Picture> trousr7mask();
std::shared_ptr<fw::Picture> trousr8mask();
std::shared_ptr<fw::Picture> trousr9mask();
std::shared_ptr<fw::Picture> coin11();
std::shared_ptr<fw::Picture> coin21();
std::shared_ptr<fw::Picture> coin31();
std::shared_ptr<fw::Picture> coin41();
std::shared_ptr<fw::Picture> coin51();
std::shared_ptr<fw::Picture> coin11mask();
std::shared_ptr<fw::Picture> coin22mask();
std::shared_ptr<fw::Picture> coin32mask();
std::shared_ptr<fw::Picture> coin42mask();
std::shared_ptr<fw::Picture> coin52mask();
std::shared_ptr<fw::Picture> newback();
std::shared_ptr<fw::Picture> cloud1();
std::shared_ptr<fw::Picture> cloud2();
std::shared_ptr<fw::Picture> cloud1back();
std::shared_ptr<fw::Picture> cloud2back();
std::shared_ptr<fw::Picture> zwickslogo1();
std::shared_ptr<fw::Picture> zwickslogo2();
std::shared_ptr<fw::Picture> zwickslogo3();
std::shared_ptr<fw::Picture> zwickslogo4();
// The picture of pant type t (1..8; the types skip trousr4), nil for any other type.
std::shared_ptr<fw::Picture> pantpicture(Integer t);

// Sounds. Each returns the sound kept from its first successful load. A missing sound gives a
// silent stand-in (logged once) that is not kept, so the resource is asked for again.
std::shared_ptr<fw::Sound> scuff();
std::shared_ptr<fw::Sound> bleep();
std::shared_ptr<fw::Sound> Song1();
std::shared_ptr<fw::Sound> deedle();
std::shared_ptr<fw::Sound> bloop();
std::shared_ptr<fw::Sound> burgertime_dies();
std::shared_ptr<fw::Sound> Foraro();

namespace media {

// One picture accessor with its resource number.
struct PictureEntry {
  const char* name;
  int number;
  std::shared_ptr<fw::Picture> (*accessor)();
};
// One sound accessor with its resource number.
struct SoundEntry {
  const char* name;
  int number;
  std::shared_ptr<fw::Sound> (*accessor)();
};

// The 35 pictures and the 7 sounds, in the order of the tables above.
const std::vector<PictureEntry>& Pictures();
const std::vector<SoundEntry>& Sounds();

// Lets go of the picture that the accessor keeps: its next call loads it again. For the
// pictures of a window that has closed and that nothing else shows.
void ForgetPicture(std::shared_ptr<fw::Picture> (*accessor)());

// Where the accessors load from; the default is the application's resources (the nil-object
// exception when it has none). Tests install their own.
using PictureLoader = std::function<std::shared_ptr<fw::Picture>(int number)>;
using SoundLoader = std::function<std::shared_ptr<fw::Sound>(int number)>;
void SetPictureLoader(PictureLoader loader);
void SetSoundLoader(SoundLoader loader);
// Empties every cache and puts the default loaders back (program-start state, for tests).
void ResetToProgramStart();

// The numbers of the pictures that cannot be had, in table order (all of them when the
// application has no resources). The resources' pictures are checked without being loaded; an
// installed loader is asked for each.
std::vector<int> MissingPictures();
// The message naming them in ascending order, for the player.
std::string MissingPicturesMessage(const std::vector<int>& numbers);

}  // namespace media
}  // namespace zw
