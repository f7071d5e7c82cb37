-- A quotation number is given once; the list reads quotations by date.
CREATE UNIQUE INDEX ux_pjd_djbh ON pjd (djbh) WHERE djbh <> '';
CREATE INDEX ix_pjd_djrq ON pjd (DJRQ);
