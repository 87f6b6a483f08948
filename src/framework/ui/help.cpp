// The help book: its registration, and a viewer window that shows the book's HTML pages.
#include "framework/ui/help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QWindow>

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
    viewer = new QTextBrowser();
    viewer->setObjectName("fw_help_viewer");
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setWindowTitle(QString::fromStdString(HelpItemText()));
    // Pages of the book open in the viewer; addresses outside it go to the desktop's browser.
    viewer->setOpenLinks(false);
    QObject::connect(viewer, &QTextBrowser::anchorClicked, viewer, [](const QUrl& url) {
      const QUrl target = Viewer()->source().resolved(url);
      if (target.isLocalFile())
        Viewer()->setSource(target);
      else
        QDesktopServices::openUrl(target);
    });
    viewer->resize(kViewerWidth, kViewerHeight);
    if (QScreen* screen = QGuiApplication::primaryScreen())
      viewer->move(screen->availableGeometry().center() - QPoint(kViewerWidth / 2, kViewerHeight / 2));
  }
  viewer->setSource(QUrl::fromLocalFile(QString::fromStdString(Book())));
  // Opened from a modal window's menu (the start window's), the book must not be blocked by
  // that window: it becomes the modal window's transient, which Qt lets through.
  viewer->winId();
  if (QWindow* modal = QGuiApplication::modalWindow();
      modal && viewer->windowHandle() && !viewer->isVisible())
    viewer->windowHandle()->setTransientParent(modal);
  viewer->show();
  viewer->raise();
  viewer->activateWindow();
  return true;
}

}  // namespace fw
