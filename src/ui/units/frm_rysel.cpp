// Salesperson picker on the picker base.
#include "units/frm_rysel.h"
#include "app/session.h"
#include "app/startup.h"
#include "masterdata/dwinfo.h"
#include <QPushButton>

namespace qmx {

// Sets up the picker base to find operators by typed text, with kh_no as the row key, and adds the
// chosen name, which the base's keys do not carry.
Tfrm_rysel::Tfrm_rysel(QWidget* parent) : PickerDialog(QStringLiteral("frm_rysel"), QStringLiteral("人员供选"), parent) {
    setKeyField(QStringLiteral("kh_no"));
    setColumns({{"kh_no", "编号", 80}, {"kh_xm", "业务员", 140}});
    setSearch([](const QString& text) { return salespersonQuery(currentSession(), text.trimmed()); });
    cancelButton()->setText(QStringLiteral("关闭"));
}

void Tfrm_rysel::choose() {
    const int row = grid()->currentRow();
    // With no current row the name is empty; it reaches m_name only after the base accepts.
    const QString name = row >= 0 ? grid()->value(row, QStringLiteral("kh_xm")).toString() : QString();
    PickerDialog::choose();
    if (result() == QDialog::Accepted) m_name = name;
}

} // namespace qmx
