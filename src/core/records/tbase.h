// Base of every record (Tbase): one row of one table as typed fields, with load, save and
// delete through generated statements with bound values.
#pragma once
#include "records/field.h"
#include <QSqlQuery>
#include <QVariantList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace qmx {

class Tdm;
class DbError;

enum class KeyKind {
    Counted,  // max(key)+1 taken inside the saving transaction
    Identity  // assigned by the database, read back with RETURNING
};

class Tbase {
public:
    enum State : int { Loaded = 0, New = 1 };

    Tbase(Tdm& db, const char* table, const char* keyColumn, KeyKind keyKind);
    virtual ~Tbase();
    Tbase(const Tbase&) = delete;
    Tbase& operator=(const Tbase&) = delete;

    // Starts an empty row (state new), then applies the class's defaults.
    void CreateNew();
    // Loads the row with this key (state loaded). A missing key leaves empty fields and
    // found() false; saving such a record updates nothing.
    void Load(const QVariant& key);
    // Fills the fields from a query holding exactly one row (sets found); otherwise
    // empties them. Finishes the query.
    bool LoadFromQuery(QSqlQuery& query);
    // Fills the fields from the row the query stands on (state loaded, found), for reading
    // several records with one statement. Leaves the query where it is.
    void LoadRow(const QSqlQuery& query);
    // The same with the positions of the record's columns in the query (ColumnsOf), found once
    // for a query of many rows.
    void LoadRow(const QSqlQuery& query, const std::vector<int>& columns);
    // The position of each field's column in the query's rows (-1 where it has none).
    std::vector<int> ColumnsOf(const QSqlQuery& query) const;

    // CheckBeforeSave, the size of every value (a text longer than its column, a number beyond
    // its precision: "<caption>不能超过<n>个字符" / "<caption>超出范围"), WriteRow, CheckAfterSave.
    // A unique index refusing the row raises the record's own duplicate message. Must run inside
    // the caller's transaction.
    void Save();
    // The plain row write: the size of every value and WriteRow, without the rule hooks. For the
    // places that "write" a row rather than "save" it (counters kept on another document's rows,
    // the audit's own columns). Must run inside the caller's transaction.
    void Write();
    // CheckBeforeDelete, DeleteRow, AfterDelete. Must run inside the caller's transaction.
    void Delete();
    // Saves new records of one class as Save would, one after the other, but written as
    // WriteNewRows writes them. For rows a flow writes many of at a time. Must run inside the
    // caller's transaction.
    static void SaveNewRows(const std::vector<Tbase*>& rows);
    // The plain row write (as Write) of new records of one class, a few hundred to an INSERT:
    // counted keys taken at once, consecutive in their order; identity keys read back, rising
    // in their order. Must run inside the caller's transaction.
    static void WriteNewRows(const std::vector<Tbase*>& rows);

    State state() const { return m_state; }
    bool found() const { return m_found; }
    const QString& table() const { return m_table; }
    const QString& keyColumn() const { return m_keyColumn; }
    KeyKind keyKind() const { return m_keyKind; }
    qint64 key() const;
    const std::vector<FieldBase*>& fields() const { return m_fields; }
    FieldBase* field(const QString& column) const; // case-insensitive; nullptr when absent
    Tdm& database() const { return m_db; }

    // Becomes a copy of another record of the same class: values, loaded values, state, found.
    void copyFrom(const Tbase& other);
    // Takes the values (not the loaded ones) of another record of the same class, except the
    // named columns and the key.
    void assignValues(const Tbase& other, const QStringList& except = {});

    // After a write in the caller's transaction: the record stands for its stored row (state
    // loaded, found, every loaded value its value) as a Load would leave it, without reading it
    // back. The derived values AfterLoad would reset stay as they are.
    void markStored();

    // Raises BusinessError "错误:" + text.
    [[noreturn]] static void Fail(const QString& text);

protected:
    virtual void Defaults() {}
    // After every Load / LoadFromQuery, found or not (found() tells): derived values, related rows.
    virtual void AfterLoad() {}
    virtual void CheckBeforeSave() {}
    virtual void CheckAfterSave() {}
    virtual void CheckBeforeDelete() {}
    virtual void AfterDelete() {}
    virtual void WriteRow();
    virtual void DeleteRow();

    // Fails with message when "SELECT count(*) FROM table WHERE condition" is above 0.
    // The condition is program text; values go in params.
    void RaiseIfExists(const QString& table, const QString& condition, const QVariantList& params,
                       const QString& message);
    // A unique index that backs one of the record's "must be unique" rules: when the database
    // refuses a row through it, Save raises `message` (the same text the rule's own check gives).
    // index: the index name; columns: its columns, as SQLite reports them.
    void declareUnique(const char* index, std::initializer_list<const char*> columns, const QString& message);
    // count(*) of rows matching a condition (program text with bound params).
    int countWhere(const QString& table, const QString& condition, const QVariantList& params) const;
    Tdm& db() const { return m_db; }

private:
    friend class FieldBase;
    void registerField(FieldBase* f) { m_fields.push_back(f); }
    FieldBase* keyField() const;
    void clearFields();
    std::vector<QVariant> rowValues(const QSqlQuery& q, const std::vector<int>& columns) const;
    // The next counted key of the table, its allocation locked until commit.
    qint64 nextCountedKey() const;
    // Raises the record's own duplicate message when a unique index of its rules refused a row.
    void failOnUnique(const DbError& e) const;

    Tdm& m_db;
    QString m_table;
    QString m_keyColumn;
    KeyKind m_keyKind;
    State m_state = New;
    bool m_found = false;
    std::vector<FieldBase*> m_fields;
    struct UniqueRule {
        QString index;
        QString columns; // "TABLE.COL, TABLE.COL2" as SQLite names a failed unique constraint
        QString message;
    };
    std::vector<UniqueRule> m_unique;
};

// Every record class registers a factory, so that checks can walk the whole family
// (for example comparing declared columns with the live schema).
using RecordFactory = std::function<std::unique_ptr<Tbase>(Tdm&)>;
bool registerRecord(const char* className, RecordFactory factory);
const std::vector<std::pair<QString, RecordFactory>>& registeredRecords();

#define QMX_REGISTER_RECORD(T)                                                                      \
    static const bool qmx_registered_##T = ::qmx::registerRecord(                                   \
        #T, [](::qmx::Tdm& db) { return std::unique_ptr<::qmx::Tbase>(new T(db)); });

} // namespace qmx
