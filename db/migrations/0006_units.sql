-- Business units: the unit number is unique over the table (an empty number counts as a value),
-- so two workstations saving the same number at the same moment cannot both succeed; the unit
-- record turns a refusal into its own duplicate message.
DROP INDEX ix_jc_dwinfo_dw_no;
CREATE UNIQUE INDEX ix_jc_dwinfo_dw_no ON JC_DWINFO (dw_no);
