/* pcasp.sql - schema of the PCASP reference database (TCE_PCASP.FDB in the TABDEF folder).

   Read only by the program (rules service and checks). Run on a database created with
   DEFAULT CHARACTER SET WIN1252 (SQL dialect 3), connected with UTF8.
   Only the structure is created: ESTADOS_PCASP starts empty, and a state without a row is
   read as using its own tables, which is what an ES company needs.
*/

CREATE TABLE ARQ_AUX (
    -- Auxiliary files stored by name. Areas: pcasp.
    CODIGO INTEGER,
    DADOS BLOB SUB_TYPE 0,                       -- file contents
    NOMEARQ VARCHAR(100)                         -- upper case
);

CREATE TABLE ESTADOS_PCASP (
    -- One row per state: which standard tables the state uses and its first PCASP year. Areas: pcasp.
    UF VARCHAR(2) NOT NULL,                      -- upper case
    UTILIZA_RECEITA_PADRAO VARCHAR(1),           -- S = uses the standard (SP) tables
    UTILIZA_DESPESA_PADRAO VARCHAR(1),
    UTILIZA_PLANO_PADRAO VARCHAR(1),
    EXERC_INICIAL VARCHAR(4),                    -- first PCASP year, compared as text with the year
    CONSTRAINT PK_ESTADOS_PCASP PRIMARY KEY (UF)
);

CREATE TABLE GRUPO (
    -- Event account pairs per state and year. Areas: pcasp.
    GRUPO INTEGER,                               -- pair number
    CONTA VARCHAR(20),
    D_C VARCHAR(1),                              -- D = debit
    EVENTO VARCHAR(20),                          -- e.g. 8.13-22
    ANO VARCHAR(4),
    UF VARCHAR(2)
);

CREATE TABLE TABCATEC (
    -- Expense natures per state and year with their account pairs and filters (UF ZZ = national list). Areas: pcasp.
    CATEC VARCHAR(20),                           -- code without dots, padded per state
    UF VARCHAR(2),
    ANO VARCHAR(4),                              -- compared with a quoted year
    EMPENHO_DEBITO VARCHAR(4000),                -- SQL condition text with the CONTA marker, length not given
    EMPENHO_CREDITO VARCHAR(4000),
    CONTA_VARIACAO VARCHAR(20),
    CONTA_COMPETEN VARCHAR(20),
    CATEGORIA VARCHAR(1),
    GRUPO VARCHAR(1),
    MODALIDADE VARCHAR(2),
    ELEMENTO VARCHAR(2),
    DESDOBRO VARCHAR(3),
    TIPO VARCHAR(1),                             -- A/S
    DESCRICAO VARCHAR(250)
);

CREATE TABLE TABRECEITA (
    -- Revenue codes per state and year with their accounts and filters. Areas: pcasp.
    CODRE VARCHAR(30),                           -- without dots, cut per state and year
    UF VARCHAR(2),
    ANO VARCHAR(4),
    FILTRO_VARIACAO VARCHAR(4000),               -- SQL condition text, length not given
    FILTRO_COMPETEN VARCHAR(4000),
    CONTA_VARIACAO VARCHAR(20),
    CONTA_COMPETEN VARCHAR(20)
);

CREATE TABLE TABRECEITA_FONTE (
    -- Funding sources allowed per revenue code, state and year (MG, GO). Areas: checks.
    CODRE VARCHAR(30),                           -- with points, matched with the points removed
    EXERCICIO VARCHAR(4),                        -- compared with the year as quoted text
    UF VARCHAR(2),
    FRG VARCHAR(4),                              -- same type as FONGRUPO
    FRC VARCHAR(4),                              -- same type as FONCODIGO
    VINGRUPO VARCHAR(4),
    FONTE_ORIGEM VARCHAR(1)                      -- S = not offered, NULL rows are excluded too (<> S)
);

GRANT ALL ON ARQ_AUX TO PUBLIC;
GRANT ALL ON ESTADOS_PCASP TO PUBLIC;
GRANT ALL ON GRUPO TO PUBLIC;
GRANT ALL ON TABCATEC TO PUBLIC;
GRANT ALL ON TABRECEITA TO PUBLIC;
GRANT ALL ON TABRECEITA_FONTE TO PUBLIC;

COMMIT;
