-- Stock movements per goods, warehouse and month (ny = yyyymm; 0 for lines without a date), kept
-- in the posting transaction beside CK_KCYE, so period reports start from a month's balance
-- instead of summing years of lines.
CREATE TABLE CK_KCYE_M (
    wpid INTEGER NOT NULL,
    ckid INTEGER NOT NULL,
    ny INTEGER NOT NULL,
    sl NUMERIC(18,4) NOT NULL DEFAULT 0,
    je NUMERIC(28,8) NOT NULL DEFAULT 0,
    PRIMARY KEY (wpid, ckid, ny)
);
