// Stand-ins for the Carbon window, help and about-box functions, built on Qt.
#pragma once

#include <cstdint>
#include <string>

#include "os/corefoundation.h"

class QWidget;

namespace os {

// A platform window reference: the top-level widget of a framework window.
using WindowRef = QWidget*;
using OSStatus = std::int32_t;
using WindowAttributes = std::uint32_t;

inline constexpr OSStatus noErr = 0;
inline constexpr OSStatus fnfErr = -43;
inline constexpr OSStatus paramErr = -50;
inline constexpr OSStatus errInvalidWindowRef = -5600;
inline constexpr WindowAttributes kWindowSideTitlebarAttribute = 1u << 5;

// The folder of the help book inside the main bundle, and its first page.
inline constexpr const char* kHelpBookFolder = "help";
inline constexpr const char* kHelpBookIndex = "index.html";

// An opaque file reference: a token for an existing file or folder, never a path.
struct FSRef {
  std::uint8_t hidden[80];
};

// Sets the window's opacity (Qt clamps to 0..1); shows where the desktop composites.
OSStatus SetWindowAlpha(WindowRef window, float alpha);
// Sets or clears the modified mark; a "[*]" placeholder is added to the title when missing.
OSStatus SetWindowModified(WindowRef window, Boolean modified);
// Records the attributes on the window. The side title bar attribute moves a floating panel's
// title bar to its left edge; other windows keep theirs.
OSStatus ChangeWindowAttributes(WindowRef window, WindowAttributes setThese, WindowAttributes clearThese);
// The window's attributes as ChangeWindowAttributes left them.
WindowAttributes GetWindowAttributes(WindowRef window);

// Fills `ref` for the file URL's item; false when it is no file URL or the item does not exist.
Boolean CFURLGetFSRef(CFURLRef url, FSRef* ref);
// Registers the help book of the bundle folder `ref` names: fnfErr when it has no help book.
OSStatus AHRegisterHelpBook(const FSRef* ref);
// The first page of the registered help book, or empty when none is registered.
std::string RegisteredHelpBook();

// Shows the about box with the dictionary's "HIAboutBoxName", "HIAboutBoxVersion",
// "HIAboutBoxCopyright" and "HIAboutBoxDescription" strings; a second call replaces the texts.
OSStatus HIAboutBox(CFDictionaryRef options);

}  // namespace os
