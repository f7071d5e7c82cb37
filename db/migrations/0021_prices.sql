-- At most one prepayment in use per customer, also when two workstations enable one each at
-- the same moment.
CREATE UNIQUE INDEX ux_jc_ycxx_khid_inuse ON JC_YCXX (khid) WHERE zt = 1;
