-- The business drafts list every unaudited header and the history the audited ones of a period:
-- both look documents up by their audit state and date.
CREATE INDEX ix_dbjl_sh_djrq ON dbjl (sh, DJRQ);
CREATE INDEX ix_sfd_sh_djrq ON sfd (SH, DJRQ);
CREATE INDEX ix_ql_txzz_sh_djrq ON QL_TXZZ (SH, DJRQ);
