-- The texts the goods search looks in (number, name, model, 规格, mnemonic code) as one
-- column, kept by the database, so that a search tests one value per row. The separator cannot
-- be typed, so a searched text never spans two of them.
ALTER TABLE JC_WPINFO ADD COLUMN wp_ss TEXT GENERATED ALWAYS AS (
    coalesce(WP_NO, '') || char(31) || coalesce(WP_MC, '') || char(31) || coalesce(WP_XH, '') || char(31) ||
    coalesce(WP_GG, '') || char(31) || coalesce(wp_zjm, '')) VIRTUAL;

-- A trigram index of that column, so that a search for three or more characters reads only the
-- rows that contain them instead of every goods row. Kept by triggers, whoever writes the goods.
CREATE VIRTUAL TABLE JC_WPINFO_SS USING fts5(wp_ss, content='JC_WPINFO', content_rowid='ID', tokenize='trigram');
CREATE TRIGGER jc_wpinfo_ss_insert AFTER INSERT ON JC_WPINFO BEGIN
    INSERT INTO JC_WPINFO_SS (rowid, wp_ss) VALUES (new.ID, new.wp_ss);
END;
CREATE TRIGGER jc_wpinfo_ss_delete AFTER DELETE ON JC_WPINFO BEGIN
    INSERT INTO JC_WPINFO_SS (JC_WPINFO_SS, rowid, wp_ss) VALUES ('delete', old.ID, old.wp_ss);
END;
CREATE TRIGGER jc_wpinfo_ss_update AFTER UPDATE ON JC_WPINFO
WHEN old.ID <> new.ID OR old.wp_ss IS NOT new.wp_ss BEGIN
    INSERT INTO JC_WPINFO_SS (JC_WPINFO_SS, rowid, wp_ss) VALUES ('delete', old.ID, old.wp_ss);
    INSERT INTO JC_WPINFO_SS (rowid, wp_ss) VALUES (new.ID, new.wp_ss);
END;
INSERT INTO JC_WPINFO_SS (JC_WPINFO_SS) VALUES ('rebuild');
