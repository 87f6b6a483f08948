// The help book: its registration, and a viewer window that shows the book's HTML pages.
#include "framework/ui/help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include "framework/ui/frame.h"
#include "framework/ui/placement.h"
#include "framework/ui/window.h"

namespace fw {
namespace {

std::string& Book() {
  static std::string book;
  return book;
}

QPointer<QTextBrowser>& Viewer() {
  static QPointer<QTextBrowser> viewer;
  return viewer;
}

constexpr int kViewerWidth = 640;
constexpr int kViewerHeight = 520;

}  // namespace

void RegisterHelpBook(const std::string& indexPage) {
  if (Book() == indexPage) return;
  Book() = indexPage;
  detail::RebuildMenuBars();
}

const std::string& HelpBook() { return Book(); }

std::string HelpItemText() { return QCoreApplication::applicationName().toStdString() + " Help"; }

bool ShowHelpBook() {
  if (Book().empty()) return false;
  QPointer<QTextBrowser>& viewer = Viewer();
  if (!viewer) {
    // A movable window of ours round the browser: our title bar with a close box, no frame of
    // the window manager's.
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setObjectName("fw_help_window");
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QString::fromStdString(HelpItemText()));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    viewer = new QTextBrowser(window);
    viewer->setObjectName("fw_help_viewer");
    layout->addWidget(viewer);
    detail::FrameDialog(window, true);
    // Pages of the book open in the viewer; addresses outside it go to the desktop's browser.
    viewer->setOpenLinks(false);
    QObject::connect(viewer, &QTextBrowser::anchorClicked, viewer, [](const QUrl& url) {
      const QUrl target = Viewer()->source().resolved(url);
      if (target.isLocalFile())
        Viewer()->setSource(target);
      else
        QDesktopServices::openUrl(target);
    });
    window->resize(kViewerWidth, kViewerHeight);
    const QRect area = detail::AvailableArea();
    if (!area.isEmpty()) window->move(area.center() - QPoint(kViewerWidth / 2, kViewerHeight / 2));
  }
  viewer->setSource(QUrl::fromLocalFile(QString::fromStdString(Book())));
  // Opened from a modal window's menu (the start window's), the book must not be blocked by
  // that window: it becomes the modal window's transient, which Qt lets through.
  QWidget* window = viewer->window();
  window->winId();
  if (QWindow* modal = QGuiApplication::modalWindow();
      modal && window->windowHandle() && !window->isVisible())
    window->windowHandle()->setTransientParent(modal);
  window->show();
  window->raise();
  window->activateWindow();
  return true;
}

}  // namespace fw
