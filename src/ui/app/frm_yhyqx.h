// Rights window (用户权限) of one operator: every catalogue right with its tick.
#pragma once
#include "framework/gridscreen.h"

class QLabel;

namespace qmx {

// Opening adds the catalogue rights the operator lacks (not granted). A tick is stored as soon
// as it is set: Space on a row or a click in "状态". Changes apply at the operator's next login.
class Tfrm_yhyqx : public GridScreen {
    Q_OBJECT
public:
    // ryid: the operator's autoid. Raises qmx::Error when the rights cannot be read.
    explicit Tfrm_yhyqx(int ryid, QWidget* parent = nullptr);

    int ryid() const { return m_ryid; }
    // Turns the tick of a shown row over and stores it.
    void toggleRow(int row);
    // "全选": grants every right of the operator.
    void selectAll();
    // "重新设置": removes the operator's rights and closes.
    void resetRights();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_ryid;
    QLabel* m_no = nullptr;
    QLabel* m_name = nullptr;
};

} // namespace qmx
