-- The goods search looks for a text anywhere in wp_ss (ILIKE '%text%'). A trigram index lets
-- PostgreSQL find the few goods that hold it without reading every goods row, as SQLite does
-- through its trigram table JC_WPINFO_SS. pg_trgm is a trusted extension: the owner of the
-- database may create it.
CREATE EXTENSION IF NOT EXISTS pg_trgm;
CREATE INDEX ix_jc_wpinfo_wp_ss_trgm ON JC_WPINFO USING gin (wp_ss gin_trgm_ops);
