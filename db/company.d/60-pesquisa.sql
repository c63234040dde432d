CREATE INDEX DESFOR_NOME ON DESFOR (
    -- The supplier search lists the first names in order without sorting the whole register.
    NOME, CODIF);
