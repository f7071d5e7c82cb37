// Type dialog (类型更新, Tfrm_lxxg): the goods type for the batch type update.
#pragma once
#include <QDialog>

class QComboBox;
class QPushButton;

namespace qmx {

// A drop-down of the goods types; "确定" without a type says "请选择类型", with one closes with
// OK; "取消" closes.
class Tfrm_lxxg : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_lxxg(QWidget* parent = nullptr);

    QComboBox* typeBox() const { return m_type; }
    QPushButton* okButton() const { return m_ok; }
    QString type() const;
    void confirm();

private:
    QComboBox* m_type;
    QPushButton* m_ok;
};

} // namespace qmx
