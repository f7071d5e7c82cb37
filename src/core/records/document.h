// The document model every document family shares: a record held by value, the edit buffer (a
// header record and its line records, each line keeping its stored key), the document's state,
// and the kind interface a family implements (load, save, audit, cancel audit, delete, paging).
#pragma once
#include "records/tbase.h"
#include <QList>
#include <QString>
#include <memory>

namespace qmx {

struct Session;

// A record held by value: copying it copies the record's values (loaded values and state
// too) into a new record of the same class on the same connection.
template <class R>
class Owned {
public:
    explicit Owned(Tdm& db) : m_record(std::make_unique<R>(db)) {}
    explicit Owned(std::unique_ptr<R> record) : m_record(std::move(record)) {}
    Owned(const Owned& o) : m_record(std::make_unique<R>(o->database())) { m_record->copyFrom(*o); }
    Owned& operator=(const Owned& o) {
        if (this != &o) m_record->copyFrom(*o);
        return *this;
    }
    Owned(Owned&&) noexcept = default;
    Owned& operator=(Owned&&) noexcept = default;

    R* operator->() { return m_record.get(); }
    const R* operator->() const { return m_record.get(); }
    R& operator*() { return *m_record; }
    const R& operator*() const { return *m_record; }
    R* get() const { return m_record.get(); }

private:
    std::unique_ptr<R> m_record;
};

// A document as it is edited: the header record and the line records in their order. A stored
// line keeps its key; a line removed in the window is kept in removedLines until the save deletes
// it (families that update lines in place; the stock family rewrites every line anyway).
template <class H, class L>
struct DocumentBuffer {
    explicit DocumentBuffer(Tdm& db) : header(db) {}
    Owned<H> header;
    QList<Owned<L>> lines;
    QList<qint64> removedLines;
    // A new document with a series draws its number from it when it is first saved, in the
    // save's transaction (the header's number is then ignored). A stored one keeps its number.
    QString numberSeries;

    Tdm& database() const { return header->database(); }
    // A new line on the buffer's connection, appended.
    L& addLine() {
        lines.append(Owned<L>(database()));
        lines.last()->CreateNew();
        return *lines.last();
    }
    // Removes a line; a stored one is remembered for the save.
    void removeLine(int index) {
        if (lines[index]->state() == Tbase::Loaded) removedLines << lines[index]->key();
        lines.removeAt(index);
    }
};

// What a window shows and allows of a document: editable or not, and the state label
// ("已审" / "未审", "完成", ...).
struct DocumentState {
    bool editable = true;
    QString label;
};

// One per table family: what the document windows call by name.
template <class H, class L>
class DocumentKind {
public:
    using Buffer = DocumentBuffer<H, L>;
    virtual ~DocumentKind() = default;

    // A new document of the type (the family's defaults; number, date and maker come from the
    // window's action).
    virtual Buffer create(Tdm& db, int type) const = 0;
    // The stored document with its lines; false when it does not exist (or is of another type).
    virtual bool load(Tdm& db, int id, int type, Buffer& into) const = 0;
    // Saves (and with post, audits) in one transaction; returns the key. noLinesText: shown when
    // no line would be saved.
    virtual int save(const Session& s, const Buffer& doc, bool post, const QString& noLinesText) const = 0;
    virtual void audit(const Session& s, int id) const = 0;
    virtual void cancelAudit(const Session& s, int id) const = 0;
    // False when it no longer exists.
    virtual bool remove(const Session& s, int id) const = 0;
    // The keys of the stored documents of a type in paging order.
    virtual QList<int> keys(Tdm& db, int type) const = 0;
    virtual DocumentState state(const H& header) const = 0;
    // The key of a line record and whether it holds anything to save.
    virtual bool isLineFilled(const L& line) const = 0;
};

} // namespace qmx
