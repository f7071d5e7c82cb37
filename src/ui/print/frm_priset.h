// Print settings window (打印设置): default print format and printer of a sales screen.
#pragma once
#include "print/printsettings.h"
#include <QDialog>

class QComboBox;

namespace qmx {

class Tfrm_priset : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_priset(QWidget* parent = nullptr);

    // Shows the settings; a printer that is no longer installed stays listed so that saving
    // does not change it unasked.
    void load(const PrintSettings& s);
    PrintSettings settings() const;

    QComboBox* cmb_pri01() const { return m_format; }
    QComboBox* cmb_pri02() const { return m_printer; }

private:
    QComboBox* m_format;
    QComboBox* m_printer;
};

// Writes the settings and shows "设置成功" only when the write succeeded (otherwise the error).
bool SavePrintSettings(PrintSettingsScreen screen, const PrintSettings& s, const QString& path = QString());
// The callers' flow: load the screen's keys, show the window, save on "保存".
void EditPrintSettings(PrintSettingsScreen screen, QWidget* parent);

} // namespace qmx
