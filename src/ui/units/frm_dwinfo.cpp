// Unit picker on the picker base.
#include "units/frm_dwinfo.h"
#include "app/session.h"
#include "app/startup.h"
#include "framework/screenhooks.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include "units/frm_khinfo.h"
#include <QHBoxLayout>
#include <QPushButton>

namespace qmx {

// Lets the user find a business unit by typing and returns the current row as the choice. Each
// search builds its query from the trimmed text and the picker mode. choose() checks the row
// against the database before handing over to the base class, and openUnits() leads to the
// management window and then repeats the search, so that changes made there show up.
Tfrm_dwinfo::Tfrm_dwinfo(UnitPickerMode mode, QWidget* parent)
    : PickerDialog(QStringLiteral("frm_dwinfo"), QStringLiteral("单位登记"), parent), m_mode(mode) {
    setKeyField(QStringLiteral("ID"));
    auto typeText = [](const QVariant& v) { return unitTypeText(v.toString()); };
    setColumns({{"dw_sfxj", "标志", 36},
                {"dw_no", "单位编号", 90},
                {"dw_mc", "单位名称", 200},
                {"dw_lxr", "联系人", 80},
                {"dw_lxdh", "联系电话", 110},
                {.field = "dw_lx", .caption = "单位属性", .width = 70, .text = typeText}});
    setSearch([this](const QString& text) { return unitPickerQuery(currentSession(), m_mode, text.trimmed()); });

    m_search = new QPushButton(QStringLiteral("确定"));
    // An auto-default button could take the Enter key in a dialog, and Enter is meant to choose a
    // row.
    m_search->setAutoDefault(false);
    findBar()->addWidget(m_search);
    connect(m_search, &QPushButton::clicked, this, [this] { search(); });
    m_units = new QPushButton(QStringLiteral("单位资料"));
    m_units->setAutoDefault(false);
    buttonBar()->insertWidget(buttonBar()->indexOf(chooseButton()), m_units);
    connect(m_units, &QPushButton::clicked, this, &Tfrm_dwinfo::openUnits);
    chooseButton()->setText(QStringLiteral("选择"));
    cancelButton()->setText(QStringLiteral("退出.&Q"));
}

void Tfrm_dwinfo::choose() {
    const int row = grid()->currentRow();
    if (row < 0) return;
    try {
        // The database is asked only when the row is not already marked "*". If that check fails
        // with an error, the message is shown and the picker stays open without a choice.
        if (grid()->value(row, QStringLiteral("dw_sfxj")).toString() == QLatin1String("*") ||
            unitHasChildren(currentSession().db, grid()->value(row, QStringLiteral("dw_bcbm")).toString()))
            return;
    } catch (const Error& e) {
        prompter().error(e.message());
        return;
    }
    PickerDialog::choose();
}

void Tfrm_dwinfo::openUnits() {
    if (currentSession().level(Level::Units) < 1) {
        prompter().message(unit_text::noRight, unit_text::caption);
        return;
    }
    runFlow([&] {
        // Every mode other than Supplier opens the customer list.
        Tfrm_khinfo units(m_mode == UnitPickerMode::Supplier ? kUnitSupplier : kUnitCustomer, this);
        execModal(&units);
    });
    search();
}

} // namespace qmx
