// Unit detail window (单位资料): page "基本资料" with the unit's fields, page "物品资料" with the
// goods it supplies (JC_DWWP); "保存" writes both through the unit flows in one transaction.
#pragma once
#include "framework/editordialog.h"
#include "masterdata/dwinfo.h"

class QComboBox;
class QTabWidget;
class QTableWidget;

namespace qmx {

class Tfrm_khinfo1 : public EditorDialog {
    Q_OBJECT
public:
    // Edit mode: the stored unit with its supplied goods. Raises qmx::Error when it cannot be
    // read ("此记录已经不存在" when it has gone).
    Tfrm_khinfo1(int unitId, QWidget* parent = nullptr);
    // Add mode: a new unit of the type (K, G, W; empty: chosen in the window) under parentCode.
    Tfrm_khinfo1(const QString& type, const QString& parentCode, QWidget* parent = nullptr);

    // The goods grid's columns.
    enum GoodsColumn { GoodsNo, GoodsName, GoodsModel, GoodsSize, GoodsUnit, Price, LastPrice, Registered };

    QTabWidget* pages() const { return m_pages; }
    QTableWidget* goodsGrid() const { return m_goods; }
    QComboBox* typeChoice() const { return m_type; }
    QPushButton* deleteLineButton() const { return m_deleteLine; }
    QPushButton* pickGoodsButton() const { return m_pickGoods; }

    // Appends one row per goods key (number, name, model, 规格 and unit read from the goods),
    // priced 0 and registered today (the server date). Keys already listed are appended again.
    // A database error is shown.
    void appendGoods(const QList<int>& goodsKeys);
    // "删行": removes the current goods row (nothing on an empty grid).
    void deleteGoodsLine();
    // The goods picker button: the goods ticked in "物品选择" are appended.
    void pickGoods();

    // The unit's fields or its goods lines differ from what was loaded.
    bool isModified() const override;

protected:
    void writeRecord() override;
    void markUnmodified() override;

private:
    void build(const QString& caption);
    void showValues();
    void loadGoods(int unitId);
    void addGoodsRow(int wpid, const QStringList& texts, const Decimal& price, const Decimal& lastPrice,
                     const QDate& registered);
    UnitValues takeValues() const;
    QList<UnitGoodsLine> takeGoods() const;
    // The goods lines as shown, one text per line, to see whether they changed.
    QStringList goodsShown() const;

    UnitValues m_values; // as loaded (or the new unit's presets); columns the window lacks keep these
    QTabWidget* m_pages = nullptr;
    QComboBox* m_type = nullptr;
    QTableWidget* m_goods = nullptr;
    QPushButton* m_deleteLine = nullptr;
    QPushButton* m_pickGoods = nullptr;
    QStringList m_goodsLoaded;
};

} // namespace qmx
