-- The texts the goods search looks in (number, name, model, 规格, mnemonic code) as one
-- column, kept by the database, so that a search tests one value per row. The separator cannot
-- be typed, so a searched text never spans two of them.
ALTER TABLE JC_WPINFO ADD COLUMN wp_ss TEXT GENERATED ALWAYS AS (
    coalesce(WP_NO, '') || chr(31) || coalesce(WP_MC, '') || chr(31) || coalesce(WP_XH, '') || chr(31) ||
    coalesce(WP_GG, '') || chr(31) || coalesce(wp_zjm, '')) STORED;
