/*
 * Builds a dialog that edits private copies of three fonts and two intervals and writes them back
 * only on OK. The constructor fills edit_ from the caller's record; font changes go straight into
 * edit_ and are redrawn on the labels, while typed intervals stay in the spin boxes until
 * BT_OKClick collects them. The two check boxes overwrite the copies with defaults when ticked.
 * Cancel rejects without touching the caller's record, which is held by reference and must outlive
 * the dialog.
 */
#include "gui/shell/FontsForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "gui/widgets/Controls.h"
#include "platform/QtFonts.h"
#include "platform/QtText.h"

namespace korvat {

namespace {

QSpinBox* NewSpin(const char* name, const SIntRange& r, const QString& label, QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(r.Min, r.Max);
    s->setSingleStep(r.Step);
    s->setAccessibleName(label);
    s->setMinimumWidth(64);
    return s;
}

}  // namespace

TFontsForm::TFontsForm(SVieParm& parm, QWidget* parent, std::function<void(int)> help)
    : QDialog(parent), parm_(parm), edit_(FontsEditFrom(parm)), help_(std::move(help)) {
    RegisterFontSubstitutions();
    setObjectName(QStringLiteral("FontsForm"));
    setWindowTitle(U("Шрифты и интервалы"));
    auto* top = new QVBoxLayout(this);
    // The layout holds the dialog at its size hint, so it follows a longer font caption in a label
    // and the user cannot resize it.
    top->setSizeConstraint(QLayout::SetFixedSize);

    static const char* const groupNames[3] = {"GB_TitFont", "GB_HeadFont", "GB_TabFont"};
    static const char* const labelNames[3] = {"LB_TitFont", "LB_HeadFont", "LB_TabFont"};
    static const char* const buttonNames[3] = {"BT_TitFont", "BT_HeadFont", "BT_TabFont"};
    const QString captions[3] = {U("Шрифт заголовка таблицы"), U("Шрифт шапки таблицы"),
                                 U("Шрифт тела таблицы")};
    for (int i = 0; i < 3; ++i) {
        GB_Font[i] = new QGroupBox(captions[i], this);
        GB_Font[i]->setObjectName(QString::fromLatin1(groupNames[i]));
        auto* row = new QHBoxLayout(GB_Font[i]);
        LB_Font[i] = new QLabel(GB_Font[i]);
        LB_Font[i]->setObjectName(QString::fromLatin1(labelNames[i]));
        LB_Font[i]->setAccessibleName(captions[i]);
        LB_Font[i]->setTextFormat(Qt::PlainText);
        LB_Font[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        LB_Font[i]->setMinimumWidth(220);
        BT_Font[i] = new QPushButton(U("Изменить"), GB_Font[i]);
        BT_Font[i]->setObjectName(QString::fromLatin1(buttonNames[i]));
        BT_Font[i]->setAccessibleName(U("Изменить: %1").arg(captions[i]));
        row->addWidget(LB_Font[i], 1);
        row->addWidget(BT_Font[i]);
        top->addWidget(GB_Font[i]);
        connect(BT_Font[i], &QPushButton::clicked, this,
                [this, i] { ChangeFont(static_cast<FontSlot>(i)); });
    }

    auto* ints = new QGroupBox(U("Интервалы"), this);
    ints->setObjectName(QStringLiteral("GB_Intervals"));
    auto* grid = new QGridLayout(ints);
    UD_1 = NewSpin("UD_1", kRangeIntTL, U("Между горизонтальными линиями и текстом"), ints);
    UD_2 = NewSpin("UD_2", kRangeIntTT, U("Между строками текста (только для принтера)"), ints);
    auto* l1 = new QLabel(U("Между горизонтальными\nлиниями и текстом"), ints);
    auto* l2 = new QLabel(U("Между строками текста\n(только для принтера)"), ints);
    l1->setObjectName(QStringLiteral("LB_1"));
    l2->setObjectName(QStringLiteral("LB_2"));
    l1->setBuddy(UD_1);
    l2->setBuddy(UD_2);
    grid->addWidget(l1, 0, 0);
    grid->addWidget(UD_1, 0, 1, Qt::AlignVCenter);
    grid->addWidget(l2, 1, 0);
    grid->addWidget(UD_2, 1, 1, Qt::AlignVCenter);
    grid->setColumnStretch(0, 1);
    top->addWidget(ints);
    // edit_ was clamped to the same ranges, so setValue does not alter either number.
    UD_1->setValue(edit_.IntTL);
    UD_2->setValue(edit_.IntTT);

    CK_FntDefault = new QCheckBox(U("Установить шрифты по умолчанию"), this);
    CK_FntDefault->setObjectName(QStringLiteral("CK_FntDefault"));
    CK_IntDefault = new QCheckBox(U("Установить интервалы по умолчанию"), this);
    CK_IntDefault->setObjectName(QStringLiteral("CK_IntDefault"));
    for (QCheckBox* c : {CK_FntDefault, CK_IntDefault}) {
        c->setAccessibleName(c->text());
        top->addWidget(c);
    }
    // Only ticking acts. Unticking does not bring the former fonts back, and a box left ticked
    // does not hold the fonts: a later choice through ChangeFont still replaces them.
    connect(CK_FntDefault, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) return;
        SetDefaultFonts(edit_, parm_.DefFont);
        ShowFonts();
    });
    connect(CK_IntDefault, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) return;
        SetDefaultIntervals(edit_);
        // The spin boxes must show the defaults too, because BT_OKClick reads them and overwrites
        // the intervals in edit_.
        UD_1->setValue(edit_.IntTL);
        UD_2->setValue(edit_.IntTT);
    });

    const SDialogButtons buttons = AddDialogButtons(this, top);
    BT_OK = buttons.ok;
    BT_Cancel = buttons.cancel;
    BT_Help = buttons.help;
    connect(BT_OK, &QPushButton::clicked, this, &TFontsForm::BT_OKClick);
    connect(BT_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BT_Help, &QPushButton::clicked, this, &TFontsForm::HelpClick);
    // The member is passed because the parameter help was moved from in the initializer list.
    InstallHelpKey(this, kFontsHelpContext, help_);

    ShowFonts();
}

SFontDesc& TFontsForm::Copy(FontSlot slot) {
    switch (slot) {
        case TitSlot:
            return edit_.TitFont;
        case HeadSlot:
            return edit_.HeadFont;
        default:
            return edit_.TabFont;
    }
}

void TFontsForm::ShowFont(FontSlot slot) {
    const SFontDesc& f = Copy(slot);
    QFont q = ToQFont(f);
    // The sample is drawn at 8 points whatever the real size, which only the caption tells: a
    // 14-point font is drawn at 8 and its text ends in 14.
    q.setPointSize(kFontLabelSize);
    LB_Font[slot]->setFont(q);
    LB_Font[slot]->setText(ToQString(FontCaption(f)));
}

void TFontsForm::ShowFonts() {
    for (int i = 0; i < 3; ++i) ShowFont(static_cast<FontSlot>(i));
}

void TFontsForm::ChangeFont(FontSlot slot) {
    // An earlier font dialog is closed first. fontDlg_ is a QPointer, so it turns null by itself
    // once the dialog it points to is deleted on close.
    if (fontDlg_) fontDlg_->close();
    // Our own dialog: it offers only the sizes allowed and, for the body font, only the
    // fixed-pitch families, whatever the desktop's font dialog would show.
    auto* dlg = new TFontDialog(ToQFont(Copy(slot)), slot == TabSlot, this);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    // The slot is captured by value, and the form is the dialog's parent, so the form is still
    // there when the callback runs.
    dlg->FontSelected = [this, slot](const QFont& f) { SetChosenFont(slot, f); };
    fontDlg_ = dlg;
    dlg->open();
}

void TFontsForm::SetChosenFont(FontSlot slot, const QFont& font) {
    // FromQFont gets the old character set; of its result just the name and size are used, bold
    // and italic being read from the QFont.
    const SFontDesc chosen = FromQFont(font, Copy(slot).Charset);
    Copy(slot) = ChosenFont(Copy(slot), chosen.Name, chosen.Size, font.bold(), font.italic());
    ShowFont(slot);
}

void TFontsForm::BT_OKClick() {
    // Text still being typed is turned into a value first, so value() returns the user's last
    // entry, kept inside the range.
    UD_1->interpretText();
    UD_2->interpretText();
    edit_.IntTL = UD_1->value();
    edit_.IntTT = UD_2->value();
    StoreFontsEdit(edit_, parm_);
    accept();
}

void TFontsForm::HelpClick() {
    // help defaults to an empty function, and calling an empty std::function would throw.
    if (help_) help_(kFontsHelpContext);
}

}  // namespace korvat
