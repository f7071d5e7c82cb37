// Cancel a purchase summary window (取消结算, Tfrm_unsccgdhzb).
#pragma once
#include <QDialog>

class QComboBox;
class QPushButton;

namespace qmx {

// "结算序号：" offers the summary numbers, newest first; "确定" cancels the chosen summary and
// closes with OK, "取消" closes.
class Tfrm_unsccgdhzb : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_unsccgdhzb(QWidget* parent = nullptr);

    QComboBox* numberBox() const { return m_number; }
    QPushButton* okButton() const { return m_ok; }

public slots:
    // "确定": the chosen number's rows go and its sales lines are free again; a refusal is
    // shown and the window stays.
    void confirm();

private:
    QComboBox* m_number;
    QPushButton* m_ok;
};

} // namespace qmx
