// Opening quantity entry dialog (初始数量登记, Tfrm_wpcsdj): quantity and unit cost of one goods
// item in one warehouse.
#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qmx {

class Tfrm_wpcsdj : public QDialog {
    Q_OBJECT
public:
    // Shows the goods item's stored opening line in the warehouse, if any.
    Tfrm_wpcsdj(int warehouse, int goods, QWidget* parent = nullptr);

    QLineEdit* qtyEdit() const { return m_qty; }
    QLineEdit* priceEdit() const { return m_price; }
    QLineEdit* amountEdit() const { return m_amount; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    // The quantity or price differs from what was shown at opening.
    bool isModified() const;
    // "取消", Esc, closing: with changes the clerk is asked to save first.
    void reject() override;

public slots:
    // "确定": saves the entry; the dialog stays open after an error, the focus in the field to
    // correct. True when saved.
    bool save();

private:
    void updateAmount();
    bool eventFilter(QObject* watched, QEvent* event) override;

    int m_warehouse;
    int m_goods;
    QLineEdit* m_qty;
    QLineEdit* m_price;
    QLineEdit* m_amount;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QString m_shownQty, m_shownPrice;
};

} // namespace qmx
