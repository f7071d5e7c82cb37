// Parameter settings window (参数设置): switch list, costing method and default tax rate.
#pragma once
#include <QDialog>

class QTabWidget;
class QTableView;
class QStandardItemModel;
class QRadioButton;
class QLineEdit;
class QPushButton;

namespace qmx {

// Modal window on SYS_XTCS. Saved values take effect at the next start. Who may open it is
// decided by the caller.
class Tfrm_cssz : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_cssz(QWidget* parent = nullptr);

    // A switch, the costing method or the tax rate differs from what was loaded or last saved.
    bool isModified() const { return shownValues() != m_saved; }
    // "关闭", Esc, closing: with changes the clerk is asked to save first.
    void reject() override;

public slots:
    // "保存": every change in one transaction; the window stays open. True when saved.
    bool Save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadData();
    QString checkedCostMethod() const;
    // Every value the window edits, as text.
    QStringList shownValues() const;

    QTabWidget* m_tabs = nullptr;
    QTableView* m_grid = nullptr;
    QStandardItemModel* m_model = nullptr;
    QList<QRadioButton*> m_methods;
    QLineEdit* m_taxRate = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
    QStringList m_saved;
};

} // namespace qmx
