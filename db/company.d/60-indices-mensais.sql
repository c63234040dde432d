CREATE INDEX MENSAIS_DESDIS_EMPRESA ON DESDIS (
    -- The organ of a unit's first allocation (lowest power and organ) is one index lookup per
    -- row of the procurement files, not a sort of every allocation.
    EMPRESA, PODER, ORGAO);
CREATE INDEX MENSAIS_DESPES_DATAE ON DESPES (
    -- The month's commitments, out of the year's, for the suppliers of the period.
    DATAE);
CREATE INDEX MENSAIS_RECEIT_DTLAN ON RECEIT (
    -- The month's revenue entries, for the suppliers of the period.
    DTLAN);
CREATE INDEX CT_TABMUNICIPIO_CODIGO ON TABMUNICIPIO (
    -- The city of a supplier's invoice, looked up for every paid invoice of the contracts.
    CODIGO);
