#ifndef LUMTRA_DB_TRANSACTION_H
#define LUMTRA_DB_TRANSACTION_H

class RecordDatabase;

// A transaction of a RecordDatabase that is rolled back when the guard goes
// out of scope unless its Commit succeeded, so that every early return of a
// read or a rebuild leaves the database as it was. The rollback keeps the
// failure's text for the report (RecordDatabase::Rollback).
class Transaction {
public:
    explicit Transaction(RecordDatabase& db) : target(db), armed(false) {}
    ~Transaction() { Rollback(); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // "begin transaction": 0, or the library's result code.
    int Begin();
    // "commit": 0, or the library's result code; a transaction whose commit
    // failed is still rolled back.
    int Commit();
    // Rolls back now, unless committed or rolled back already; for callers
    // that must read the database again after the rollback.
    void Rollback();

private:
    RecordDatabase& target;
    bool armed;
};

#endif
