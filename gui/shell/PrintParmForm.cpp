/*
 * Builds a dialog over a print parameter record held by reference, which must outlive it. The
 * constructor fills the controls from a clamped copy, so opening or cancelling leaves the record
 * as it was. From then on the controls alone hold the edits; BT_OKClick reads them back into the
 * record and accepts. Choices travel as numbers: button group ids and the list index are the
 * stored values, so their order matters.
 */
#include "gui/shell/PrintParmForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "gui/shell/FontsRules.h"
#include "gui/widgets/Controls.h"
#include "platform/QtText.h"

namespace korvat {

namespace {

QSpinBox* NewSpin(const char* name, const SIntRange& r, int value, const QString& label,
                  QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    // The range goes in before the value, because a new QSpinBox is limited to 0 to 99 and would
    // cut a larger value.
    s->setRange(r.Min, r.Max);
    s->setSingleStep(r.Step);
    s->setValue(value);
    s->setAccessibleName(label);
    s->setMinimumWidth(56);
    return s;
}

QCheckBox* NewCheck(const char* name, const QString& caption, bool on, QWidget* parent) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setAccessibleName(caption);
    c->setChecked(on);
    return c;
}

// The id is what checkedId returns for this button, and BT_OKClick stores it in the record as it
// stands.
QRadioButton* NewRadio(const char* name, const QString& caption, QButtonGroup* group, int id,
                       QWidget* parent) {
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(QString::fromLatin1(name));
    r->setAccessibleName(caption);
    group->addButton(r, id);
    return r;
}

// Text still being edited is interpreted first, so a number typed just before OK is not lost.
int Number(QSpinBox* s) {
    s->interpretText();
    return s->value();
}

}  // namespace

TPrintParmForm::TPrintParmForm(SPrintParm& parm, QWidget* parent, std::function<void(int)> help)
    : QDialog(parent), parm_(parm), help_(std::move(help)) {
    // The controls below start from p; parm itself may hold numbers out of range, which OK then
    // replaces with the clamped ones.
    const SPrintParm p = PrintParmShown(parm);
    setObjectName(QStringLiteral("PrintParmForm"));
    setWindowTitle(U("Параметры печати"));
    auto* top = new QVBoxLayout(this);
    // The dialog stays at its layout's size hint and cannot be resized by hand.
    top->setSizeConstraint(QLayout::SetFixedSize);

    CK_NewPage = NewCheck("CK_NewPage", U("Начинать таблицу с новой страницы"), p.fNewPage, this);
    // The trailing blank belongs to the caption as the program has always shown it.
    CK_Center = NewCheck("CK_Center", U("Выравнивать таблицы по центру "), p.fCenter, this);
    CK_NumTab = NewCheck("CK_NumTab", U("Печатать номер таблицы"), p.fTabNum, this);
    top->addWidget(CK_NewPage);
    top->addWidget(CK_Center);
    top->addWidget(CK_NumTab);

    auto* middle = new QHBoxLayout;
    RG_Head = new QGroupBox(U("Шапка на следующих страницах"), this);
    RG_Head->setObjectName(QStringLiteral("RG_Head"));
    RG_Head->setAccessibleName(RG_Head->title());
    headGroup_ = new QButtonGroup(this);
    auto* headRows = new QVBoxLayout(RG_Head);
    static const char* const headNames[3] = {"RB_FullHead", "RB_ShortHead", "RB_NoHead"};
    const QString headCaptions[3] = {U("Печатать полную шапку"), U("Печатать сокращенную шапку"),
                                     U("Не печатать шапку")};
    // The index doubles as array position, button id and iPrtHead value: 0 is the full header, 1
    // the shortened one, 2 none.
    for (int i = 0; i < 3; ++i) {
        RB_Head[i] = NewRadio(headNames[i], headCaptions[i], headGroup_, i, RG_Head);
        headRows->addWidget(RB_Head[i]);
    }
    // iPrtHead indexes a three-element array, so kRangePrtHead must stay within 0 to 2. A button
    // is checked from the start, which keeps checkedId from returning -1 in BT_OKClick.
    RB_Head[p.iPrtHead]->setChecked(true);
    middle->addWidget(RG_Head, 1);

    GB_Orient = new QGroupBox(U("Ориентация"), this);
    GB_Orient->setObjectName(QStringLiteral("GB_Orient"));
    GB_Orient->setAccessibleName(GB_Orient->title());
    orientGroup_ = new QButtonGroup(this);
    auto* orientRows = new QVBoxLayout(GB_Orient);
    // Ids 0 and 1 become Orient. A value other than 1 checks the portrait button, so this group
    // too starts with a choice.
    RB_Portrait = NewRadio("RB_Portrait", U("Книжная"), orientGroup_, 0, GB_Orient);
    RB_Landscape = NewRadio("RB_Landscape", U("Альбомная"), orientGroup_, 1, GB_Orient);
    orientRows->addWidget(RB_Portrait);
    orientRows->addWidget(RB_Landscape);
    orientRows->addStretch(1);
    (p.Orient == 1 ? RB_Landscape : RB_Portrait)->setChecked(true);
    middle->addWidget(GB_Orient);
    top->addLayout(middle);

    auto* numbers = new QHBoxLayout;
    // Line widths count tenths of a millimetre, so 5 means 0.5 mm; the margins further down are in
    // whole millimetres.
    auto* lines = new QGroupBox(U("Линии, 0,1 мм"), this);
    lines->setObjectName(QStringLiteral("GB_Lines"));
    auto* linesForm = new QFormLayout(lines);
    const QString frameCaption = U("Рамка таблицы");
    const QString headCaption = U("Линии шапки");
    UD_dFrame = NewSpin("UD_dFrame", kRangeFrame, p.dFrame, frameCaption, lines);
    UD_dHead = NewSpin("UD_dHead", kRangeHeadRule, p.dHead, headCaption, lines);
    linesForm->addRow(frameCaption, UD_dFrame);
    linesForm->addRow(headCaption, UD_dHead);
    numbers->addWidget(lines, 1);

    auto* margins = new QGroupBox(U("Поля страницы, мм"), this);
    margins->setObjectName(QStringLiteral("GB_Margins"));
    auto* marginGrid = new QGridLayout(margins);
    const QString left = U("Левое"), topC = U("Верхнее"), right = U("Правое"), bottom = U("Нижнее");
    UD_Left = NewSpin("UD_Left", kRangeMargin, p.mLeft, left, margins);
    UD_Top = NewSpin("UD_Top", kRangeMargin, p.mTop, topC, margins);
    UD_Right = NewSpin("UD_Right", kRangeMargin, p.mRight, right, margins);
    UD_Bottom = NewSpin("UD_Bottom", kRangeMargin, p.mBottom, bottom, margins);
    marginGrid->addWidget(new QLabel(left, margins), 0, 0);
    marginGrid->addWidget(UD_Left, 0, 1);
    marginGrid->addWidget(new QLabel(right, margins), 0, 2);
    marginGrid->addWidget(UD_Right, 0, 3);
    marginGrid->addWidget(new QLabel(topC, margins), 1, 0);
    marginGrid->addWidget(UD_Top, 1, 1);
    marginGrid->addWidget(new QLabel(bottom, margins), 1, 2);
    marginGrid->addWidget(UD_Bottom, 1, 3);
    numbers->addWidget(margins, 1);
    top->addLayout(numbers);

    auto* pageRow = new QHBoxLayout;
    const QString pageCaption = U("Номер страницы");
    auto* pageLabel = new QLabel(pageCaption, this);
    CB_NumPage = new QComboBox(this);
    CB_NumPage->setObjectName(QStringLiteral("CB_NumPage"));
    CB_NumPage->setAccessibleName(pageCaption);
    // The item order is the meaning of iPrtNumPg: 0 prints no number, 1 is top left, 2 bottom
    // left, 3 top right, 4 bottom right. A new item in the middle would shift the meaning of
    // stored values.
    CB_NumPage->addItems({U("Не выводить"), U("Слева вверху"), U("Слева внизу"), U("Справа вверху"),
                          U("Справа внизу")});
    CB_NumPage->setCurrentIndex(p.iPrtNumPg);
    pageLabel->setBuddy(CB_NumPage);
    pageRow->addWidget(pageLabel);
    pageRow->addWidget(CB_NumPage);
    pageRow->addStretch(1);
    top->addLayout(pageRow);

    const SDialogButtons buttons = AddDialogButtons(this, top);
    BT_OK = buttons.ok;
    BT_Cancel = buttons.cancel;
    BT_Help = buttons.help;
    connect(BT_OK, &QPushButton::clicked, this, &TPrintParmForm::BT_OKClick);
    connect(BT_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BT_Help, &QPushButton::clicked, this, &TPrintParmForm::HelpClick);
    // help was moved into help_ in the initializer list, so the member is the one to pass.
    InstallHelpKey(this, kPrintParmHelpContext, help_);
}

void TPrintParmForm::BT_OKClick() {
    // Writes go field by field through the reference, so anything not assigned here keeps the
    // caller's value.
    SPrintParm& p = parm_;
    p.fNewPage = CK_NewPage->isChecked();
    p.fCenter = CK_Center->isChecked();
    p.fTabNum = CK_NumTab->isChecked();
    p.iPrtHead = headGroup_->checkedId();
    p.iPrtNumPg = CB_NumPage->currentIndex();
    p.dFrame = Number(UD_dFrame);
    p.dHead = Number(UD_dHead);
    p.mLeft = Number(UD_Left);
    p.mTop = Number(UD_Top);
    p.mRight = Number(UD_Right);
    p.mBottom = Number(UD_Bottom);
    p.Orient = orientGroup_->checkedId();
    // Comes last, so whoever reacts to the accepted signal finds the record complete.
    accept();
}

void TPrintParmForm::HelpClick() {
    // help_ may be empty, and calling an empty std::function throws.
    if (help_) help_(kPrintParmHelpContext);
}

}  // namespace korvat
