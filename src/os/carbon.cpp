// The Carbon stand-ins: window opacity and modified mark, help registration, the about box.
#include "os/carbon.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>
#include <cstring>
#include <filesystem>
#include <vector>

#include "framework/ui/frame.h"
#include "framework/ui/help.h"
#include "framework/ui/window.h"
#include "os/registry.h"

namespace os {
namespace {

// The attribute mask is kept as a dynamic property of the widget itself, so it goes away together
// with the window.
constexpr const char* kAttributesProperty = "zwWindowAttributes";
// The first four bytes of a filled FSRef. AHRegisterHelpBook refuses a reference that does not
// start with them.
constexpr std::uint32_t kFSRefMagic = 0x5A574653;  // "ZWFS"

// Reports the call by name. The functions below do it before checking their arguments, so refused
// calls are reported too.
void Record(const char* function) { Platform().RecordCall(function); }

// The items file references stand for; a reference holds an index into this table.
std::vector<std::string>& FileItems() {
  // Entries are appended and not removed, so an index stored in an FSRef keeps naming the same
  // item, also after ResetCarbon.
  static std::vector<std::string> items;
  return items;
}
// The path of the first page, as AHRegisterHelpBook last accepted it; empty until then.
std::string& HelpBook() {
  static std::string book;
  return book;
}

// The pointer turns null by itself when the dialog is destroyed, so HIAboutBox can tell an open
// box from one the player has closed.
QPointer<QDialog>& AboutBox() {
  static QPointer<QDialog> box;
  return box;
}

// Looks a text up by key and gives an empty string when the key is absent or its value is not a
// string. The key is a new object, so it is found only if the dictionary's key callbacks compare
// by content.
std::string DictionaryText(CFDictionaryRef options, const char* key) {
  CFStringRef k = CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8);
  const void* value = nullptr;
  std::string text;
  // The value stays owned by the dictionary and its text is copied, so only the key made here has
  // to be released.
  if (CFDictionaryGetValueIfPresent(options, k, &value) != 0 && CFGetTypeID(value) == CFStringGetTypeID())
    text = CFStringText(static_cast<CFStringRef>(value));
  CFRelease(k);
  return text;
}

// Makes one centred, selectable line of the about box. The size delta is added to the label's own
// font size, in pixels where the font has a pixel size and otherwise in points.
QLabel* Line(QWidget* parent, const char* name, const std::string& text, int pixelSizeDelta, bool bold) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  // Plain text keeps characters such as < or & in the caller's texts from being read as markup.
  label->setTextFormat(Qt::PlainText);
  label->setText(QString::fromStdString(text));
  label->setAlignment(Qt::AlignHCenter);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont font = label->font();
  font.setBold(bold);
  // The application's fonts have pixel sizes, whatever the desktop's point size.
  if (font.pixelSize() > 0)
    font.setPixelSize(font.pixelSize() + pixelSizeDelta);
  else if (font.pointSizeF() > 0)
    font.setPointSizeF(font.pointSizeF() + pixelSizeDelta);
  label->setFont(font);
  // The layout gives a hidden label no room, so a text missing from the dictionary leaves no blank
  // line.
  label->setVisible(!text.empty());
  return label;
}

}  // namespace

OSStatus SetWindowAlpha(WindowRef window, float alpha) {
  Record("SetWindowAlpha");
  if (window == nullptr) return errInvalidWindowRef;
  window->setWindowOpacity(static_cast<double>(alpha));
  return noErr;
}

OSStatus SetWindowModified(WindowRef window, Boolean modified) {
  Record("SetWindowModified");
  if (window == nullptr) return errInvalidWindowRef;
  // Qt shows the modified mark only where the title holds this placeholder. The test keeps
  // repeated calls from adding a second one.
  if (!window->windowTitle().contains(QStringLiteral("[*]")))
    window->setWindowTitle(window->windowTitle() + QStringLiteral("[*]"));
  window->setWindowModified(modified != 0);
  return noErr;
}

OSStatus ChangeWindowAttributes(WindowRef window, WindowAttributes setThese, WindowAttributes clearThese) {
  Record("ChangeWindowAttributes");
  if (window == nullptr) return errInvalidWindowRef;
  WindowAttributes attributes = GetWindowAttributes(window);
  // Clearing comes last, so a bit given in both masks ends up cleared: from 0, setting 0x20 gives
  // 0x20, but setting and clearing 0x20 gives 0.
  attributes = (attributes | setThese) & ~clearThese;
  window->setProperty(kAttributesProperty, QVariant::fromValue(attributes));
  // The side title bar: a floating panel's title bar moves to its left edge, so that nothing
  // stands above its content.
  if (fw::Window* w = fw::WindowOfHandle(window))
    w->SetSideTitleBar((attributes & kWindowSideTitlebarAttribute) != 0);
  return noErr;
}

// A window without the property yields an invalid variant, which converts to 0, so new windows
// start with no attributes.
WindowAttributes GetWindowAttributes(WindowRef window) {
  if (window == nullptr) return 0;
  return window->property(kAttributesProperty).value<WindowAttributes>();
}

Boolean CFURLGetFSRef(CFURLRef url, FSRef* ref) {
  Record("CFURLGetFSRef");
  if (url == nullptr || ref == nullptr) return 0;
  // The buffer has to hold the path and its closing zero; a longer path makes the conversion fail,
  // and this function returns 0.
  std::vector<std::uint8_t> path(4096, 0);
  if (CFURLGetFileSystemRepresentation(url, 1, path.data(), static_cast<CFIndex>(path.size())) == 0) return 0;
  std::string item(reinterpret_cast<const char*>(path.data()));
  std::error_code ec;
  // The overload with an error code reports a failure as "does not exist" instead of throwing.
  if (!std::filesystem::exists(item, ec)) return 0;
  FileItems().push_back(item);
  std::uint32_t index = static_cast<std::uint32_t>(FileItems().size() - 1);
  // The token is the magic in bytes 0 to 3 and the table index in bytes 4 to 7; the rest is zero.
  // AHRegisterHelpBook reads the same layout.
  std::memset(ref->hidden, 0, sizeof ref->hidden);
  std::memcpy(ref->hidden, &kFSRefMagic, sizeof kFSRefMagic);
  std::memcpy(ref->hidden + sizeof kFSRefMagic, &index, sizeof index);
  return 1;
}

OSStatus AHRegisterHelpBook(const FSRef* ref) {
  Record("AHRegisterHelpBook");
  if (ref == nullptr) return paramErr;
  std::uint32_t magic = 0;
  std::uint32_t index = 0;
  std::memcpy(&magic, ref->hidden, sizeof magic);
  std::memcpy(&index, ref->hidden + sizeof magic, sizeof index);
  // Both parts are checked before the index is used, so a reference that was not filled by
  // CFURLGetFSRef gives paramErr.
  if (magic != kFSRefMagic || index >= FileItems().size()) return paramErr;
  // For the item "/opt/game" this is "/opt/game/help/index.html".
  std::filesystem::path page = std::filesystem::path(FileItems()[index]) / kHelpBookFolder / kHelpBookIndex;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(page, ec)) return fnfErr;
  HelpBook() = page.string();
  // Registering a book puts the application's help item into every Help menu.
  fw::RegisterHelpBook(HelpBook());
  return noErr;
}

std::string RegisteredHelpBook() { return HelpBook(); }

OSStatus HIAboutBox(CFDictionaryRef options) {
  Record("HIAboutBox");
  if (options == nullptr || CFGetTypeID(options) != CFDictionaryGetTypeID()) return paramErr;
  const std::string name = DictionaryText(options, "HIAboutBoxName");
  const std::string version = DictionaryText(options, "HIAboutBoxVersion");
  const std::string copyright = DictionaryText(options, "HIAboutBoxCopyright");
  const std::string description = DictionaryText(options, "HIAboutBoxDescription");

  // One about box at a time, like the system's: a second call replaces it.
  if (AboutBox()) {
    // Because of WA_DeleteOnClose, close() only schedules the deletion. The delete destroys the
    // old box at once, which also clears the pointer.
    AboutBox()->close();
    delete AboutBox().data();
  }
  auto* box = new QDialog(nullptr, Qt::Dialog);
  // The game's movable-window frame: our title bar with a close box.
  fw::detail::FrameDialog(box, true);
  box->setObjectName("zwAboutBox");
  // Closing the box frees it, and through the QPointer AboutBox() then reads as null.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowTitle(name.empty() ? QStringLiteral("About")
                                   : QStringLiteral("About ") + QString::fromStdString(name));
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(28, 20, 28, 16);
  layout->setSpacing(6);
  QIcon icon = QApplication::windowIcon();
  if (!icon.isNull()) {
    auto* picture = new QLabel(box);
    picture->setObjectName("icon");
    picture->setPixmap(icon.pixmap(64, 64));
    picture->setAlignment(Qt::AlignHCenter);
    layout->addWidget(picture);
  }
  layout->addWidget(Line(box, "name", name, 5, true));
  layout->addWidget(Line(box, "version", version, -1, false));
  layout->addSpacing(6);
  layout->addWidget(Line(box, "copyright", copyright, -1, false));
  layout->addWidget(Line(box, "description", description, -1, false));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, box);
  buttons->setCenterButtons(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, box, &QDialog::close);
  layout->addSpacing(8);
  layout->addWidget(buttons);
  box->setMinimumWidth(300);
  AboutBox() = box;
  // The box is shown without an event loop of its own, so the call returns while it is still open.
  box->show();
  box->raise();
  return noErr;
}

namespace detail {

// Files the functions under the Carbon framework by name. The Core Foundation functions register
// under the same library name.
void RegisterCarbon(Registry& r) {
  const std::string lib = kCarbonFramework;
  r.Add(lib, "SetWindowAlpha", &SetWindowAlpha);
  r.Add(lib, "SetWindowModified", &SetWindowModified);
  r.Add(lib, "ChangeWindowAttributes", &ChangeWindowAttributes);
  r.Add(lib, "CFURLGetFSRef", &CFURLGetFSRef);
  r.Add(lib, "AHRegisterHelpBook", &AHRegisterHelpBook);
  r.Add(lib, "HIAboutBox", &HIAboutBox);
}

// Forgets the help book here and in the framework; the file table and an open about box are left
// alone.
void ResetCarbon() {
  HelpBook().clear();
  fw::RegisterHelpBook("");
}

}  // namespace detail
}  // namespace os
