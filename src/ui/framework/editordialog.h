// Editor dialog base (登记窗口): fields bound to one record, "保存" in one transaction.
#pragma once
#include "framework/fieldvalidator.h"
#include "platform/tdm.h"
#include "records/saverecord.h"
#include "records/tbase.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QFormLayout;
class QPushButton;
class QToolButton;

namespace qmx {

// A box with a "..." button beside it, for a field chosen through a picker.
QWidget* withPickButton(QLineEdit* edit, QToolButton** button);
// A read-only box the focus skips: values shown beside the bound fields.
QLineEdit* shownOnly();

class EditorDialog : public QDialog {
    Q_OBJECT
public:
    // key: the stored row to edit; an invalid QVariant edits a new row.
    EditorDialog(const QVariant& key, const QString& caption, QWidget* parent = nullptr);

    // "保存": writes the record in one transaction. Success: the saved message ("保存成功") and
    // the dialog closes with OK. Failure: rolled back, the error's message is shown, the dialog
    // stays open with everything as typed. True when saved.
    bool save();

    bool isNew() const { return !m_key.isValid() || m_key.isNull(); }
    const QVariant& key() const { return m_key; }
    // Key of the row written by the last successful save.
    const QVariant& savedKey() const { return m_savedKey; }

    // View only: fields read-only, "保存" disabled.
    void setReadOnly(bool on);
    bool isReadOnly() const { return m_readOnly; }
    void setSavedMessage(const QString& text) { m_savedMessage = text; }

    // A field differs from what was loaded (or last saved).
    virtual bool isModified() const;
    // "取消", Esc and closing the window: with changes the clerk is asked to save first.
    void reject() override;

    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    QFormLayout* formLayout() const { return m_form; }
    // The widget bound to a record column (without regard to case); nullptr when none.
    QWidget* fieldWidget(const QString& column) const;

protected:
    // Writes the record; raises qmx::Error. Runs inside save()'s error handling.
    virtual void writeRecord() = 0;
    void setSavedKey(const QVariant& key) { m_savedKey = key; }
    // Adds a labelled row to the form; Enter in the widget moves to the next field. Tab visits
    // the fields in the order added, then "保存" and "取消".
    void addField(const QString& column, const QString& label, QWidget* widget);
    // Puts the focus in the first field that can be typed into (done when the dialog is shown).
    void focusFirstField();
    // What the fields show now counts as unchanged (after loading a record).
    virtual void markUnmodified();
    void showEvent(QShowEvent* event) override;
    Tdm& database() const;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVariant m_key;
    QVariant m_savedKey;
    bool m_readOnly = false;
    QString m_savedMessage = QStringLiteral("保存成功");
    QFormLayout* m_form;
    QPushButton* m_save;
    QPushButton* m_cancel;
    std::vector<std::pair<QString, QWidget*>> m_fields;
    QVariantList m_loaded; // each field's value when last marked unmodified
    bool m_shownOnce = false;
};

// Editor of one record type R: the one way a window edits a record. A derived window only
// declares its fields, in the order of the form:
//   bind(&TJC_CKINFO::CK_MC, "仓库名称：");
// and calls loadRecord() at the end of its constructor. Text fields take their width from the
// record's field (in characters, as the database counts them), decimal fields their digits and
// places from its precision and scale.
//
// "保存" builds the record to write (the new row, or the stored row read again so that columns
// the window does not show keep what is stored), copies the fields into it and hands it to the
// save function: saveRecord by default, or the table's own flow (setSaveFunction). That flow
// refuses a stored row deleted meanwhile ("此记录已经不存在").
template <class R>
class RecordEditor : public EditorDialog {
public:
    RecordEditor(const QVariant& key, const QString& caption, QWidget* parent = nullptr)
        : EditorDialog(key, caption, parent), m_rec(std::make_unique<R>(database())) {}

    // Sets values on a new row: before it is shown and again on the record that is saved, for
    // defaults and for values the window does not show (e.g. the kind chosen in the list's
    // tree). A stored row keeps its own values.
    void preset(std::function<void(R&)> fn) {
        if (isNew()) fn(*m_rec);
        m_presets.push_back(std::move(fn));
        showRecord();
    }
    // The record as loaded (or the new row with its defaults and presets).
    const R& record() const { return *m_rec; }

protected:
    using SaveFunction = std::function<void(Tdm&, R&)>;
    // The core flow that writes the record; saveRecord when none is set.
    void setSaveFunction(SaveFunction fn) { m_saveFn = std::move(fn); }

    QLineEdit* bind(TextField R::*f, const QString& label) {
        auto* w = new QLineEdit;
        const int width = ((*m_rec).*f).width();
        if (width > 0) w->setValidator(new TextWidthValidator(width, w));
        add(f, label, w, [w, f](const R& r) { w->setText((r.*f).get()); },
            [w, f](R& r) { (r.*f).set(w->text()); });
        return w;
    }
    QLineEdit* bind(IntField R::*f, const QString& label) {
        auto* w = new QLineEdit;
        w->setAlignment(Qt::AlignRight);
        add(f, label, w, [w, f](const R& r) { w->setText(QString::number((r.*f).get())); },
            [w, f, label](R& r) {
                const QString t = w->text().trimmed();
                bool ok = t.isEmpty();
                const int v = ok ? 0 : t.toInt(&ok);
                if (!ok) Tbase::Fail(notANumber(label));
                (r.*f).set(v);
            });
        return w;
    }
    // Shown without needless trailing zeros ("7.1", "1"); typed with at most scale() places.
    QLineEdit* bind(DecimalField R::*f, const QString& label) {
        auto* w = new QLineEdit;
        w->setAlignment(Qt::AlignRight);
        const FieldBase& field = (*m_rec).*f;
        w->setValidator(new DecimalValidator(field.keptPrecision(), field.scale(), w));
        add(f, label, w, [w, f](const R& r) { w->setText((r.*f).get().toPlain()); },
            [w, f, label](R& r) {
                const QString t = w->text().trimmed();
                const auto v = t.isEmpty() ? std::optional<Decimal>(Decimal()) : Decimal::parse(t);
                if (!v) Tbase::Fail(notANumber(label));
                (r.*f).set(*v);
            });
        return w;
    }
    QCheckBox* bind(BoolField R::*f, const QString& text) {
        auto* w = new QCheckBox(text);
        add(f, QString(), w, [w, f](const R& r) { w->setChecked((r.*f).get()); },
            [w, f](R& r) { (r.*f).set(w->isChecked()); });
        return w;
    }
    QDateEdit* bind(DateField R::*f, const QString& label) {
        auto* w = new QDateEdit;
        w->setCalendarPopup(true);
        w->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        w->setMinimumDate(QDate(1905, 1, 1));
        w->setSpecialValueText(QStringLiteral(" ")); // the "not set" date shows blank
        add(f, label, w,
            [w, f](const R& r) {
                const QDate d = (r.*f).get();
                w->setDate(d.isValid() ? d : w->minimumDate());
            },
            [w, f](R& r) { (r.*f).set(w->date() == w->minimumDate() ? QDate() : w->date()); });
        return w;
    }
    // A text column chosen from a list: items are (shown text, stored value).
    QComboBox* bindChoice(TextField R::*f, const QString& label, const QList<std::pair<QString, QString>>& items) {
        auto* w = new QComboBox;
        for (const auto& [text, value] : items) w->addItem(text, value);
        add(f, label, w, [w, f](const R& r) { w->setCurrentIndex(w->findData((r.*f).get())); },
            [w, f](R& r) { (r.*f).set(w->currentIndex() < 0 ? QString() : w->currentData().toString()); });
        return w;
    }
    // The key shown read-only; an insert takes the next key, so a new row shows it blank.
    QLineEdit* showKey(IntField R::*f, const QString& label) {
        auto* w = new QLineEdit;
        w->setReadOnly(true);
        w->setFocusPolicy(Qt::NoFocus);
        add(f, label, w, [w, f, this](const R& r) { w->setText(isNew() ? QString() : QString::number((r.*f).get())); },
            [](R&) {});
        return w;
    }

    // Reads the stored row (or starts a new one with its defaults and presets) and shows it.
    // Call at the end of the derived constructor; a new-row editor may call it again to start
    // the next entry. Raises qmx::Error on a database error, and "此记录已经不存在" when the
    // stored row has gone.
    void loadRecord() {
        if (isNew()) {
            m_rec->CreateNew();
            for (auto& p : m_presets) p(*m_rec);
        } else {
            m_rec->Load(key());
            if (!m_rec->found()) Tbase::Fail(rowGoneText());
        }
        showRecord();
        markUnmodified();
    }

private:
    struct Binding {
        std::function<void(const R&)> show;
        std::function<void(R&)> take;
    };

    static QString notANumber(const QString& label) {
        QString name = label;
        name.remove(QStringLiteral("：")).remove(u':').remove(u' ');
        return name + QStringLiteral("不是有效的数字");
    }

    template <class F>
    void add(F R::*f, const QString& label, QWidget* w, std::function<void(const R&)> show, std::function<void(R&)> take) {
        addField(((*m_rec).*f).column(), label, w);
        m_bindings.push_back({std::move(show), std::move(take)});
    }

    void showRecord() {
        for (auto& b : m_bindings) b.show(*m_rec);
    }

    void writeRecord() override {
        Tdm& db = database();
        R r(db);
        if (isNew()) {
            r.CreateNew();
            for (auto& p : m_presets) p(r);
        } else {
            r.Load(key()); // a row gone meanwhile is refused by the save flow
        }
        for (auto& b : m_bindings) b.take(r);
        if (m_saveFn) m_saveFn(db, r);
        else saveRecord(db, r);
        setSavedKey(r.key());
    }

    std::unique_ptr<R> m_rec;
    std::vector<Binding> m_bindings;
    std::vector<std::function<void(R&)>> m_presets;
    SaveFunction m_saveFn;
};

} // namespace qmx
