#include "gui/shell/About.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/QtText.h"

namespace korvat {

TAboutForm::TAboutForm(QWidget* parent, const QString& version, const QString& webPage)
    : QDialog(parent),
      UrlOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      webPage_(webPage) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(U("О программе"));
    setModal(true);
    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);
    top->setSpacing(8);

    LB_Name = new QLabel(QStringLiteral("Korvat"), this);
    LB_Name->setObjectName(QStringLiteral("LB_Name"));
    QFont big = LB_Name->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    LB_Name->setFont(big);
    LB_Version = new QLabel(U("Версия %1").arg(version), this);
    LB_Version->setObjectName(QStringLiteral("LB_Version"));
    LB_System = new QLabel(U("Trovik - Просмотр табличных данных"), this);
    LB_System->setObjectName(QStringLiteral("LB_System"));
    LB_Web = new QLabel(this);
    LB_Web->setObjectName(QStringLiteral("LB_Web"));
    LB_Web->setTextFormat(Qt::RichText);
    LB_Web->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(webPage_.toHtmlEscaped()));
    LB_Web->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The link goes through OpenWebPage, so that one place opens it.
    LB_Web->setOpenExternalLinks(false);
    connect(LB_Web, &QLabel::linkActivated, this, [this] { OpenWebPage(); });
    for (QLabel* l : {LB_Name, LB_Version, LB_System, LB_Web}) {
        l->setAlignment(Qt::AlignHCenter);
        l->setAccessibleName(l == LB_Web ? webPage_ : l->text());
        top->addWidget(l);
    }
    LB_Name->setMinimumWidth(320);

    auto* row = new QHBoxLayout;
    BT_OK = new QPushButton(QStringLiteral("OK"), this);
    BT_OK->setObjectName(QStringLiteral("BT_OK"));
    BT_OK->setAccessibleName(BT_OK->text());
    BT_OK->setDefault(true);
    row->addStretch(1);
    row->addWidget(BT_OK);
    row->addStretch(1);
    top->addSpacing(8);
    top->addLayout(row);
    connect(BT_OK, &QPushButton::clicked, this, &QDialog::accept);
}

bool TAboutForm::OpenWebPage() { return UrlOpener && UrlOpener(QUrl(webPage_)); }

}  // namespace korvat
