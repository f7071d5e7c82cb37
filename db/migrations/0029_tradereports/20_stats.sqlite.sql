-- SQLite keeps no statistics for a new index until the table is analysed, and without them it
-- would take the report index for the order reports' movements too.
ANALYZE dbjlsub;
