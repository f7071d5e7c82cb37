// Print settings window (打印设置).
#include "print/frm_priset.h"
#include "framework/screenhooks.h"
#include "platform/errors.h"
#include "platform/prompter.h"
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace qmx {

namespace {
// The empty printer name stands for the system's default printer.
const QString kDefaultPrinter = QStringLiteral("（系统默认打印机）");
} // namespace

Tfrm_priset::Tfrm_priset(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("打印设置"));
    m_format = new QComboBox(this);
    m_format->setObjectName(QStringLiteral("cmb_pri01"));
    m_format->addItems(PrintFormatNames());
    m_printer = new QComboBox(this);
    m_printer->setObjectName(QStringLiteral("cmb_pri02"));
    // Caption and stored name are kept apart: the caption is only displayed, while the item's data
    // holds the name that load() searches for and settings() returns.
    m_printer->addItem(kDefaultPrinter, QString());
    for (const QString& name : QPrinterInfo::availablePrinterNames()) m_printer->addItem(name, name);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("默认打印格式："), m_format);
    form->addRow(QStringLiteral("默认打印设置："), m_printer);
    auto* save = new QPushButton(QStringLiteral("保存"), this);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    // The button only closes the dialog as accepted; EditPrintSettings does the writing
    // afterwards.
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(buttons);
    // Needs the finished layouts, since sizeHint() is worked out from them. The window is at least
    // 360 wide and as high as its content.
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
}

void Tfrm_priset::load(const PrintSettings& s) {
    const int f = m_format->findText(s.format);
    // A format that is not in the list selects the first entry, so a later save stores that one.
    m_format->setCurrentIndex(f >= 0 ? f : 0);
    int p = m_printer->findData(s.printer);
    // The added suffix goes into the caption only; the data stays the plain name, so settings()
    // returns it unchanged. An empty name matches the default entry and does not get here.
    if (p < 0) {
        m_printer->addItem(s.printer + QStringLiteral("（未安装）"), s.printer);
        p = m_printer->count() - 1;
    }
    m_printer->setCurrentIndex(p);
}

PrintSettings Tfrm_priset::settings() const {
    return {m_format->currentText(), m_printer->currentData().toString()};
}

bool SavePrintSettings(PrintSettingsScreen screen, const PrintSettings& s, const QString& path) {
    if (!runFlow([&] {
        WritePrintSettings(screen, s, path);
    }))
        return false;
    prompter().message(QStringLiteral("设置成功"), QStringLiteral("提示"));
    return true;
}

void EditPrintSettings(PrintSettingsScreen screen, QWidget* parent) {
    Tfrm_priset w(parent);
    w.load(ReadPrintSettings(screen));
    // The same screen is used for reading and writing. Leaving with "关闭" skips the save and keeps
    // the stored settings.
    if (execModal(&w) == QDialog::Accepted) SavePrintSettings(screen, w.settings());
}

} // namespace qmx
