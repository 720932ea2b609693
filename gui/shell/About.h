// "О программе": the program's name, its version, the system it belongs to and the
// maker's web page, which the desktop opens in a browser.
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QString>
#include <QUrl>
#include <functional>

class QLabel;
class QPushButton;

namespace korvat {

class TAboutForm : public QDialog {
  public:
    // version: the program's version as shown (the application's by default); webPage: the
    // maker's address (a setting; the default is a placeholder).
    explicit TAboutForm(QWidget* parent = nullptr,
                        const QString& version = QCoreApplication::applicationVersion(),
                        const QString& webPage = QStringLiteral("https://trovik.example/korvat"));

    // Opens the web page with the desktop's browser; false when the desktop could not.
    bool OpenWebPage();
    const QString& WebPage() const { return webPage_; }
    // How the page is opened: the desktop's browser unless replaced.
    std::function<bool(const QUrl&)> UrlOpener;

    QLabel* LB_Name;
    QLabel* LB_Version;
    QLabel* LB_System;
    QLabel* LB_Web;
    QPushButton* BT_OK;

  private:
    QString webPage_;
};

}  // namespace korvat
