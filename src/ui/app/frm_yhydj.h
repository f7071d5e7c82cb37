// Operator entry window (业务员登记): number, name, telephone and the three flags of one operator.
#pragma once
#include "app/kh_yhyinfo.h"
#include "framework/editordialog.h"

namespace qmx {

// key: the operator's autoid; an invalid key enters new operators. A new entry starts with
// "是否操作员" ticked and no password; after each save the window starts the next new one and
// stays open until "取消". An edit closes with OK after its save. The area (kh_qy), password and
// the other columns are not shown: an edit keeps what is stored.
class Tfrm_yhydj : public RecordEditor<Tkh_yhyinfo> {
    Q_OBJECT
public:
    explicit Tfrm_yhydj(const QVariant& key, QWidget* parent = nullptr);

    // Operators saved by this window, oldest first.
    const QList<int>& savedKeys() const { return m_savedKeys; }

public slots:
    void accept() override;

private:
    QList<int> m_savedKeys;
};

} // namespace qmx
