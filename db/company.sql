/* company.sql - schema of the company database of one fiscal year (VORK<year>.FDB).

   Run on a database created with DEFAULT CHARACTER SET WIN1252 (SQL dialect 3), connected with UTF8.
   Every name is upper case and unquoted.

   Conventions kept here:
   - VARCHAR, never CHAR, for codes and texts. DATE for dates; TIMESTAMP for CADCLI.DTMOE and
     for the dates that hold a time of day: CADLIC.DTREAL, DTENC, DTHOM, DTADJ and DTPUB,
     PUBLICLIC.DTPUB, CADORC.DTORC and COMISSAO.DTPUBLIC_ATODESIG.
     NUMERIC(18,2) for money, NUMERIC(18,4) for quantities, unit prices and percentages.
   - DB (database number) is INTEGER DEFAULT -1 NOT NULL wherever it exists.
   - Primary keys are named PK_<table>. Tables with a surrogate integer key have a sequence
     GEN_<table> and a BEFORE INSERT trigger <table>_BI: a NULL or negative key gets the next value,
     and an explicit positive key above the sequence moves the sequence up to it, so rows inserted
     with explicit keys (imports, demo data) never collide with later generated ones.
   - Everything is granted to PUBLIC (Firebird 3 enforces grants, also embedded).
   - No foreign keys are declared (none is required, see the reference).
   - Procedures: SET_CONTEXTO, and CALCULA_SITUACAO, CALCULA_APAGAR, PEGA_NUMERO whose bodies the
     program does not fix (only their inputs and outputs): plain readings of the tables.
   - Comments stand inside statements (after CREATE TABLE ... or AS), never in front of a
     statement keyword or of SET TERM, so that a runner that looks at a statement's first word
     sees CREATE, GRANT, SET TERM.
   Order: tables, sequences and key triggers, procedures, grants, the VERSAO row.
*/

CREATE TABLE CADCLI (
    -- The company row (exactly one): fiscal year MEXER, state EST, CNPJ CGC, parameters, lock dates.
    -- Columns 1 to 116 are the persistent fields of qrCliente, in that order (select * from cadcli).
    -- SEMXML, CICLO_PPA, PCASP and CIDADE_IBGE are the four columns that the company context adds
    -- when missing: all four are created here.
    CGC VARCHAR(18) NOT NULL,                    -- company CNPJ with punctuation
    CLNT1 VARCHAR(35),
    CLNT2 VARCHAR(70),
    CLNT3 VARCHAR(30),
    CID VARCHAR(30),
    ENDERE VARCHAR(30),
    MEXER VARCHAR(4),                            -- fiscal year
    CADAUT VARCHAR(1),
    EMPREQ VARCHAR(1),
    PRE VARCHAR(30),
    PREN VARCHAR(30),
    DFI VARCHAR(30),
    DFIN VARCHAR(30),
    TES VARCHAR(30),
    TESN VARCHAR(30),
    CON VARCHAR(30),
    CONN VARCHAR(30),
    ODE VARCHAR(30),
    ODEN VARCHAR(30),
    ALM VARCHAR(30),
    ALMN VARCHAR(30),
    SEC VARCHAR(30),
    SECN VARCHAR(30),
    PES VARCHAR(30),
    PESN VARCHAR(30),
    LAN VARCHAR(30),
    LANN VARCHAR(30),
    TIMB VARCHAR(1),
    VIEM SMALLINT,
    TIPIMP VARCHAR(2),
    TAFO SMALLINT,
    MFIO SMALLINT,
    MVM DOUBLE PRECISION,
    SEN VARCHAR(3),
    DTMOE TIMESTAMP,
    CORZER VARCHAR(1),
    NOVVEL SMALLINT,
    AUTORIZN VARCHAR(30),
    AUTORIZC VARCHAR(30),
    CONTABN VARCHAR(30),
    CONTABC VARCHAR(30),
    DEPEDU DOUBLE PRECISION,
    VALIDO VARCHAR(10),
    PRINTEMP VARCHAR(1),
    RECMAT VARCHAR(1),
    FORNEC VARCHAR(1),
    PROC VARCHAR(1),
    ALTANTER VARCHAR(1),
    EST VARCHAR(2),                              -- state code
    ESTADO VARCHAR(25),
    CHAVE VARCHAR(30),
    ALMOXARIFE VARCHAR(1),
    ORCAMENTO VARCHAR(10),
    EMPPADRAO VARCHAR(30),
    SUBPADRAO VARCHAR(30),
    SEN0 VARCHAR(1),
    ALMOLIC VARCHAR(1),
    ALMOEMP VARCHAR(1),
    SEN2 VARCHAR(1),
    RESTO VARCHAR(1),
    RODAPE VARCHAR(160),
    ULTEMPGERLICIT INTEGER,
    CPFPRE VARCHAR(25),
    CPFCON VARCHAR(25),
    BLOQUEIO DATE,
    ANULAREPNUM VARCHAR(1),
    RESERVA VARCHAR(1),
    CONTROLE_RESERVA VARCHAR(1),
    DOTACAO_RESERVA VARCHAR(1),
    ALMOLICBLOQ VARCHAR(1),
    ALMOFICEMP VARCHAR(1),
    ALMODESDOBRO VARCHAR(1),
    EMPRESA INTEGER,
    LIQUIDACAO VARCHAR(1),
    BAIXA VARCHAR(1),
    ESTOQUE_SETOR VARCHAR(1),
    BLOQUEIOC DATE,
    BLOQUEIOP DATE,
    ORDIMP VARCHAR(1),
    ORDCRE VARCHAR(1),
    ATU_CHAVE VARCHAR(1),
    ALMOFICLIC VARCHAR(1),
    ALMODESDOBROLIC VARCHAR(1),
    BLOQUEIO_CONDIA DATE,
    DIGITO_EMP VARCHAR(1),
    TRAVA DATE,
    PRITEMEMP VARCHAR(1),
    DESDOBRO_EMPENHO VARCHAR(1),
    TRAVADIARIO DATE,
    PGVINCODIGO VARCHAR(1),
    LIQEMP VARCHAR(1),
    PRINT_REC VARCHAR(1),
    EMP_DIG VARCHAR(1),
    DATA_EMPLIQ VARCHAR(1),
    BAIXA_EXTRA VARCHAR(1),
    FCUSTO VARCHAR(1),
    LIQPADRAO VARCHAR(30),
    TRAVAFINAL DATE,
    ALMLIQENTRADA VARCHAR(1),
    N_VER_INCONS VARCHAR(1),
    PGTO_SEM_SALDO VARCHAR(1),
    PLANO_PADRAO VARCHAR(1),
    FORMATO_EMP VARCHAR(1),
    INCORPA_EMP VARCHAR(1),
    PEDIDO_EMP VARCHAR(1),
    VINC_EMPENHO VARCHAR(1),
    DTANT_EMP VARCHAR(1),
    IMPTRANSF VARCHAR(1),
    IMPORTAITEM VARCHAR(1),
    CONCAUTO VARCHAR(1),
    CORR_EXTRA VARCHAR(1),
    NIVEL_RECEITA INTEGER,
    MASCARA_RECEITA VARCHAR(40),
    ENVIA_PRESTACAO VARCHAR(1),
    PCASP VARCHAR(1),
    COD_MUNIC INTEGER,
    SEMXML VARCHAR(1),                           -- create it, the program also adds it (ALTER TABLE ADD) when missing
    CICLO_PPA INTEGER,                           -- create it, the program also adds it (ALTER TABLE ADD) when missing
    CIDADE_IBGE VARCHAR(7),                      -- create it, the program also adds it (ALTER TABLE ADD) when missing
    CEP VARCHAR(9),                              -- postal code with hyphen, export writes it without - (8)
    BLOQBANCO VARCHAR(1),                        -- S = database locked for maintenance
    BLOQNOME VARCHAR(60),                        -- user who locked it, width not given
    BLOQMSG VARCHAR(500),                        -- lock message, width not given
    DB INTEGER DEFAULT -1 NOT NULL               -- database number, read only when a number >= 0 is used
);

CREATE TABLE CADCONV (
    -- Agreements. Areas: export.
    CODIF INTEGER,
    CODIF_CONC INTEGER,                          -- grantor, UNIONed as CODIF
    DATA DATE
);

CREATE TABLE CADCONV_DETALHE (
    -- Agreement details, read only by the loaders clean-ups. Areas: checks.
    FONINDUSO VARCHAR(2),
    FONGRUPO VARCHAR(4),
    FONCODIGO VARCHAR(4),
    FONRO BIGINT,
    FONTE_STN VARCHAR(20)
);

CREATE TABLE CADEST (
    -- Products. Areas: export.
    CADPRO VARCHAR(20),
    DISC1 VARCHAR(1000),                         -- written T 1000
    TIPOPRO_TCE VARCHAR(3),                      -- default 137
    CODBARRA VARCHAR(14)
);

CREATE TABLE CADLIC (
    -- Procurements (licitações) and direct contractings. Areas: export.
    NUMLIC INTEGER NOT NULL,                     -- procurement number, join key of every procurement table
    EMPRESA INTEGER,
    CODTCE VARCHAR(24),
    NUMERO VARCHAR(16),
    ANO INTEGER,
    PROCESSO VARCHAR(16),
    PROCESSO_ANO INTEGER,
    PROCESSO_DATA DATE,
    NATUREZATCE VARCHAR(2),                      -- compared 02, 09..12
    TIPOOBJETOTCE VARCHAR(2),
    TIPOOBJETO_TCE VARCHAR(3),
    FORMAPARTICIPACAO VARCHAR(3),
    OBJETOLICTCE VARCHAR(3),                     -- default 005
    ESPECIETCE VARCHAR(2),
    ESPECIETCE_NRO SMALLINT,                     -- IN (1,2,3)
    AUTORIZACAO_TCE VARCHAR(2),
    EXECUCAO_OBRA VARCHAR(2),
    TRIBUTOS_TCE VARCHAR(2),
    PARECER VARCHAR(2),                          -- written N 2
    JUSTIF_CONTRATACAO_TCEMG VARCHAR(2),
    REGISTROPRECO VARCHAR(1),                    -- S/N
    OBRA VARCHAR(1),
    CARONA VARCHAR(1),
    CHAMADAPUB VARCHAR(1),
    ALIENACAO_BENS VARCHAR(1),
    FLG_TABELA_REF VARCHAR(1),
    AMOSTRAS_TCE VARCHAR(1),
    AUDIENCIAPUBLIC_TCE VARCHAR(1),
    EXISTEPREVISAOADESAO VARCHAR(1),
    GERA_CONTRATO_TCE VARCHAR(1),
    LEI_INVERTFASESTCE VARCHAR(1),
    PERMITE_SUBCONTRATACAOTCE VARCHAR(1),
    POSSUI_PARTICIPANTES_TCE VARCHAR(1),
    SESSAO_PUBLICA_TCE VARCHAR(1),
    PRAZOEXTP VARCHAR(1),                        -- D = days, else months
    GARANTIA_TCE VARCHAR(1),
    DECLARA_DOC_TCE VARCHAR(1),
    MICROEMPRESA SMALLINT,                       -- CAST(... AS INTEGER)+1
    COMP SMALLINT,                               -- procurement state 2..8
    CODMOD SMALLINT,                             -- modality code (IN lists)
    PRAZOEX INTEGER,
    QTDEMAXADESOES NUMERIC(18,4),                -- written V 17
    VALOR NUMERIC(18,2),
    GARANTIA_TOPICOITEM_TCE VARCHAR(2),
    GARANTIA_PERC_VALOR_TCE NUMERIC(18,4),
    GARANTIA_VALOR_TCE NUMERIC(18,2),
    GARANTIA_COMP_FOLHAS_TCE VARCHAR(1000),
    DATAE DATE,
    DTENV DATE,
    DTREAL TIMESTAMP,                            -- with a time of day
    DTRETIF DATE,
    DTENC TIMESTAMP,                             -- with a time of day
    DTHOM TIMESTAMP,                             -- with a time of day
    DTADJ TIMESTAMP,                             -- with a time of day
    DTPUB TIMESTAMP,                             -- with a time of day
    DT_ATA_ORGAO_CARONA DATE,
    DTPROPOSTAINI DATE,
    DTPROPOSTAFIM DATE,
    HORREAL VARCHAR(5),                          -- hh:mm, written T 5
    LOCAL VARCHAR(250),                          -- queried as quoted LOCAL: create the name in upper case
    DISCR VARCHAR(5000),                         -- object, written T 5000 (T 1000 and T 250 elsewhere)
    DISCR7 VARCHAR(60),                          -- judging-criterion text (UPPER ... LIKE)
    DISCR8 VARCHAR(250),
    JUSTIFCONTRATACAOTCE VARCHAR(5000),          -- written T 5000
    MOTIVO VARCHAR(5000),                        -- written T 5000
    ARQEDITAL VARCHAR(50),
    CONTROLE_ATA_ORGAO_CARONA VARCHAR(16),
    CONTROLE_ATA_RP VARCHAR(16),
    ANO_ORGAO_CARONA INTEGER,
    CODIF_ORGAO_CARONA INTEGER,
    CODTCE_CARONA_RP VARCHAR(24),
    NOME_ORGAO_CARONA_RP VARCHAR(250),           -- named without alias (reference: constraints)
    CONSTRAINT PK_CADLIC PRIMARY KEY (NUMLIC)
);

CREATE TABLE CADLICITACAO (
    -- Link of a procurement to its contract and works numbers. Areas: export.
    NUMLIC INTEGER,                              -- = CADLIC.NUMLIC
    NLICITACAO INTEGER,                          -- = CONTRATOS.NUMLIC
    PROCLIC INTEGER                              -- = CADOBRA.PROCLIC
);

CREATE TABLE CADLIC_CARONA_ENTIDADE (
    -- Bodies granted an accession to a price record. Areas: export.
    NUMLIC INTEGER,
    CODIF INTEGER                                -- = DESFOR.CODIF
);

CREATE TABLE CADLIC_CARONA_ITEM (
    -- Items granted in an accession. Areas: export.
    NUMLIC INTEGER,
    ITEM INTEGER,
    CADPRO VARCHAR(20),
    QTD NUMERIC(18,4),
    VALOR NUMERIC(18,4)                          -- unit value
);

CREATE TABLE CADLIC_SESSAO (
    -- Sessions of a procurement. Areas: export.
    NUMLIC INTEGER,
    SESSAO INTEGER
);

CREATE TABLE CADLOTELIC (
    -- Lots of a procurement. Areas: export.
    NUMLIC INTEGER,
    LOTELIC VARCHAR(20),                         -- last 5 characters must be digits (CAST(RIGHT(LOTELIC,5) AS INTEGER))
    DESCR VARCHAR(500)
);

CREATE TABLE CADOBRA (
    -- Works (obras) linked to procurements. Areas: export.
    SEQUENCIAL INTEGER,
    PROCLIC INTEGER,
    CODBEM VARCHAR(10),                          -- COALESCE(CODBEM,SEQUENCIAL) written T 10
    QUANT NUMERIC(18,4),
    BEMPUBLICO_TCE VARCHAR(3),                   -- default 137
    LOCALIZACAO VARCHAR(1000),                   -- written T 1000
    PUB_LINK VARCHAR(250),
    TIPO_TCE VARCHAR(2),
    ART_RRT_NUM VARCHAR(20),
    ART_RRT_REG_CONSELHO_NUM VARCHAR(20),
    CEI_NUM VARCHAR(12),
    PERC_BDI NUMERIC(18,4)
);

CREATE TABLE CADOBRAMEDICAO (
    -- Measurements of a works. Areas: export.
    NUMOBRA INTEGER,                             -- = CADOBRA.SEQUENCIAL
    MEDICAO VARCHAR(16),
    SEQMEDOBRA INTEGER,
    DTMED DATE,
    DTINI DATE,
    DTFIM DATE,
    TIPOMED VARCHAR(1),                          -- M,C
    PERCMED NUMERIC(18,4),
    VALOR NUMERIC(18,2),
    NOTA VARCHAR(20)
);

CREATE TABLE CADORC (
    -- Price surveys of a procurement. Areas: export.
    ID_CADORC INTEGER,
    NUMLIC INTEGER,
    REGISTROPRECO VARCHAR(1),
    DTORC TIMESTAMP                              -- with a time of day; queried as CAST(DTORC AS DATE)
);

CREATE TABLE CADPROLIC (
    -- Items of a procurement. Areas: export.
    NUMLIC INTEGER,
    ITEM INTEGER,
    CADPRO VARCHAR(20),
    LOTELIC VARCHAR(20),
    QUAN1 NUMERIC(18,4),
    VAMED1 NUMERIC(18,4),                        -- average unit price
    VATOMED1 NUMERIC(18,2),
    VATOMAX NUMERIC(18,2),
    PERC_BDI NUMERIC(18,4)
);

CREATE TABLE CADPRO_FICHA_PREVISTA (
    -- Budget allocations foreseen for a procurement. Areas: export.
    NUMLIC INTEGER,
    FICHA INTEGER,
    VALOR NUMERIC(18,2)
);

CREATE TABLE CADPRO_FINAL (
    -- Final prices of procurement items. Areas: export.
    NUMLIC INTEGER,
    ITEMP INTEGER,
    CODIF INTEGER,
    VATOF NUMERIC(18,2),                         -- final total
    VAUNF NUMERIC(18,4),                         -- final unit price, divisor (zero raises)
    SUBEM SMALLINT                               -- 1 = winner
);

CREATE TABLE CADPRO_PROPOSTA (
    -- Bids per item. Areas: export.
    NUMLIC INTEGER,
    SESSAO INTEGER,
    CODIF INTEGER,
    ITEM INTEGER,
    ITEMP INTEGER,
    LOTELIC VARCHAR(20),
    SUBEM SMALLINT,                              -- 1 = winner
    QUAN1 NUMERIC(18,4),
    VAUN1 NUMERIC(18,4),
    VATO1 NUMERIC(18,2),
    PERC_BDI NUMERIC(18,4),
    LC123 SMALLINT,                              -- COALESCE(LC123,0)=0
    VL_NOTA_TECNICA NUMERIC(18,2)
);

CREATE TABLE CADPRO_STATUS (
    -- Award status per item. Areas: export.
    NUMLIC INTEGER,
    SESSAO INTEGER,
    ITEMP INTEGER,
    LOTELIC VARCHAR(20),
    ADJUDICADO VARCHAR(1)
);

CREATE TABLE COMISSAO (
    -- Procurement commissions. Areas: export.
    CODCOMISS INTEGER,
    TIPO VARCHAR(1),
    PORTARIADECRETO VARCHAR(20),                 -- Portaria/Decreto
    PORTARIA VARCHAR(16),
    DATA DATE,                                   -- named without alias in a join with CADLIC and TABEMPRESA (reference: constraints)
    DTPUBLIC_ATODESIG TIMESTAMP,                 -- with a time of day; queried as CAST(... AS DATE)
    DT_INI_PI DATE,
    DT_FIM_PI DATE
);

CREATE TABLE CONDIA_TCE (
    -- Audit-court journal of the accounting product. No query of the program runs on it: only the SQL fragments the pcasp service returns name its columns. Areas: pcasp.
    AD_PERIODO VARCHAR(2),
    CDFUNCAO VARCHAR(2),
    CONTA_TIPO VARCHAR(2),
    CONTRATO_TIPO VARCHAR(2),
    CONVENIO_TIPO VARCHAR(2),
    DECRETO_TIPOALT VARCHAR(2),
    DOC_FIN_TIPO VARCHAR(2),
    FONINDUSO VARCHAR(2),
    FORN_TIPO VARCHAR(2),
    NDOC_TIPO VARCHAR(2),
    REGIMEDESPESA VARCHAR(2),
    TIPOATO VARCHAR(2),
    TIPO_ALTERACAO_LOA VARCHAR(2),
    TIPO_MOV VARCHAR(2),
    TIPO_MSC VARCHAR(2),
    TIPO_RECURSO VARCHAR(2),
    TPEM_NDOC VARCHAR(2),
    AGENCIA VARCHAR(10),
    CODLO VARCHAR(10),
    IE VARCHAR(10),
    UE VARCHAR(10),
    UO VARCHAR(10),
    ANO_CONTRATO VARCHAR(4),
    ANO_CONV VARCHAR(4),
    ANO_DOC VARCHAR(4),
    CDACAO VARCHAR(4),
    CDPROGRAMA VARCHAR(4),
    COMPFR_STN VARCHAR(4),
    CONTRATO_ADIT_ANO VARCHAR(4),
    CONVENIO_ADIT_ANO VARCHAR(4),
    EXERC_COMPET VARCHAR(4),
    FONCODIGO VARCHAR(4),
    FONGRUPO VARCHAR(4),
    OBRA_ANO VARCHAR(4),
    VINCODIGO VARCHAR(4),
    VINGRUPO VARCHAR(4),
    ATO_DATA DATE,
    DATAE DATE,
    DATA_XML DATE,
    DECRETO_DATA DATE,
    DTREF DATE,
    BALCO VARCHAR(20),
    BALCOC VARCHAR(20),
    CA_COMPLETO VARCHAR(20),
    CDCATEC VARCHAR(20),
    CDCATEC_STN VARCHAR(20),
    CODCONTRIBUICAO VARCHAR(20),
    CODDIVIDA_FUNDADA VARCHAR(20),
    CONTA_XML VARCHAR(20),
    DIVIDACONSOLIDADA VARCHAR(20),
    EVTCE VARCHAR(20),
    FONTE_STN VARCHAR(20),
    GRUPO VARCHAR(20),
    GRUPO_DES VARCHAR(20),
    GRUPO_PAT VARCHAR(20),
    ORGAOCONCESSOR VARCHAR(20),
    ORGAORECEBEDOR VARCHAR(20),
    BANCO VARCHAR(3),
    CDSUBFUNCAO VARCHAR(3),
    SUBDESDOBRO VARCHAR(3),
    CDPROJATIV VARCHAR(5),
    CHAPA_PAT VARCHAR(16),
    CONTRATO VARCHAR(16),
    CONTRATO_ADIT VARCHAR(16),
    CONTRATO_XML VARCHAR(16),
    CONVENIO VARCHAR(16),
    CONVENIO_ADIT VARCHAR(16),
    DECRETO VARCHAR(16),
    DIVIDA VARCHAR(16),
    DOC_FIN VARCHAR(16),
    NUMCONTRATO VARCHAR(16),
    NUMCONV VARCHAR(16),
    NUMEROATO VARCHAR(16),
    OBRA_NUMERO VARCHAR(16),
    PROCESSO VARCHAR(16),
    CODIF INTEGER,
    DESALD INTEGER,
    FICHA_DES INTEGER,
    LICIT INTEGER,
    MES INTEGER,
    NDOC INTEGER,
    NDOCA INTEGER,
    NUMLIC INTEGER,
    NUMLIQ INTEGER,
    ORDPGSEQ INTEGER,
    PKEMP INTEGER,
    UG INTEGER,
    CODRE VARCHAR(30),
    CONTA VARCHAR(30),
    DVAGENCIA VARCHAR(1),
    DVCONTA_XML VARCHAR(1),
    ISF VARCHAR(1),
    NATCONTRAPARTIDA VARCHAR(1),
    FONRO BIGINT,
    FORN_IDENT VARCHAR(14),
    HISTOTCE VARCHAR(250)
);

CREATE TABLE CONFIG_VORK (
    -- Parameter table of the accounting product (read only). Areas: data, checks.
    MODULO VARCHAR(30) NOT NULL,                 -- width not given
    PARAMETRO VARCHAR(15) NOT NULL,
    DESCRICAO VARCHAR(100),
    VALOR VARCHAR(255),                          -- readers trim it, width not given
    TIPO VARCHAR(50),
    VALORESVALIDOS VARCHAR(100),
    DETALHAMENTO BLOB SUB_TYPE TEXT,
    DB INTEGER DEFAULT -1 NOT NULL
);

CREATE TABLE CONPLA_TCE (
    -- State audit courts chart of accounts (read by the reload test). Areas: checks, pcasp.
    BALCO VARCHAR(20),                           -- 9-19 digit codes
    TIPO VARCHAR(1),                             -- A/S
    D_C VARCHAR(1),                              -- D,C,X
    IDENTIFICADOR_SUP_FINAN VARCHAR(1),          -- nullable, P,F,X
    USUARIO VARCHAR(30),                         -- null test only, width not given
    ESPECIFIC VARCHAR(1000),                     -- LIKE and = 6, width not given
    FILTRO_TCE VARCHAR(1000),                    -- not-null test only, width not given
    DETALHA_ABERTURA VARCHAR(1),
    DETALHA_14 VARCHAR(1),
    N2 VARCHAR(20),                              -- null test only, type not given
    ENCERRA SMALLINT,                            -- compared = 13
    TITCO VARCHAR(250),
    GRUPO VARCHAR(20),
    CONTA_MATRIZ VARCHAR(20)                     -- pcasp fragments only
);

CREATE TABLE CONTRATOS (
    -- Contracts. Areas: export.
    CODIGO VARCHAR(16) NOT NULL,                 -- contract number
    ANO INTEGER,
    NUMLIC INTEGER,                              -- = CADLICITACAO.NLICITACAO
    EMPRESA INTEGER,
    CODIF INTEGER,
    NUMOBRA INTEGER,                             -- = CADOBRA.SEQUENCIAL
    DTASSI DATE,
    VIGENI DATE,
    VIGENF DATE,                                 -- VIGENF-VIGENI must give whole days
    VIGENI_GARANT DATE,
    VALCON NUMERIC(18,2),
    SUBCON VARCHAR(1),
    EXIGARANTIA VARCHAR(1),
    GARANT VARCHAR(2),                           -- CA,TI,FI,SE
    PERCGARANTIA NUMERIC(18,4),
    VALGARANTIA NUMERIC(18,2),
    CLAUGARANTIA VARCHAR(1000),                  -- written T 1000
    JUSTIFICATIVA VARCHAR(5000),                 -- written T 5000
    OBJETO VARCHAR(500),
    TIPOPRAZO_TCE VARCHAR(2),
    INSTRUMENTO VARCHAR(2),
    ASSUNTO VARCHAR(2),
    CARATER_CONTINUADO VARCHAR(1),
    CONSTRAINT PK_CONTRATOS PRIMARY KEY (CODIGO)
);

CREATE TABLE CONTRATOSADITAMENTO (
    -- History and amendments of a contract. Areas: export.
    CODIGO INTEGER,                              -- = CONTRATOS_ITENSADIT.CODADIT
    CONTRATO VARCHAR(16),
    TERMO VARCHAR(16),                           -- last 2 characters must be digits
    TIPOHIST VARCHAR(30),                        -- compared with Rescisão
    DATAINSC DATE,
    DTLAN DATE,
    DTPUBLICACAO DATE,
    DATAENCERRAMENTO DATE,                       -- DATAENCERRAMENTO-DTLAN must give days
    DESCRICAO VARCHAR(5000),                     -- written T 5000 (and T 500)
    VALOR NUMERIC(18,2),
    JUSTIF VARCHAR(5000),                        -- written T 5000
    TIPO_TCE VARCHAR(2)                          -- 1..12
);

CREATE TABLE CONTRATOSAPOSTILAMENTO (
    -- Apostilles of a contract. Areas: export.
    CONTRATO VARCHAR(16),
    TERMO VARCHAR(16),
    DTLAN DATE,
    DATAENCERRAMENTO DATE
);

CREATE TABLE CONTRATOSITEMLICIT (
    -- Items of a contract. Areas: export.
    CONTRATO VARCHAR(16),
    ITEM INTEGER,
    LOTELIC VARCHAR(20),
    CADPRO VARCHAR(20),
    QTD NUMERIC(18,4),
    VLUNIT NUMERIC(18,4),
    VLTOTAL NUMERIC(18,2),
    PERC_BDI NUMERIC(18,4),
    TABELA_OBRA VARCHAR(2)                       -- default 00
);

CREATE TABLE CONTRATOS_ITENSADIT (
    -- Items of a contract amendment. Areas: export.
    CODADIT INTEGER,                             -- = CONTRATOSADITAMENTO.CODIGO
    QTD_ADITADA NUMERIC(18,4),
    VL_UNITARIO NUMERIC(18,4),
    VL_UNITARIO_ANT NUMERIC(18,4)                -- divisor
);

CREATE TABLE CONTRATOS_OBRA (
    -- Works of a contract. Areas: export.
    CONTRATO VARCHAR(16),
    CODOBRA INTEGER                              -- = CADOBRA.SEQUENCIAL
);

CREATE TABLE CONTRATOS_PUBLICACOES (
    -- Publications of a contract. Areas: export.
    CONTRATO VARCHAR(16),                        -- = CONTRATOS.CODIGO
    TIPO VARCHAR(1),                             -- A,P
    VEICPUB SMALLINT,                            -- IN (1,5,7,9)
    DTPUB DATE
);

CREATE TABLE CONTRATOS_RESPONSAVEL (
    -- Responsible persons of a contract. Areas: export.
    NUMERO VARCHAR(16),                          -- = CONTRATOS.CODIGO
    CODIF INTEGER,
    TIPO VARCHAR(1),                             -- F,S,G
    PORT VARCHAR(16),
    DATA_PORT DATE,
    DATAINI DATE,
    DATAFIM DATE
);

CREATE TABLE CONTRATOS_SUSPENSAO (
    -- Suspensions of a contract. Areas: export.
    CONTRATO VARCHAR(16),
    DTINI DATE,
    DTFIM DATE,
    MOTIVO VARCHAR(5000)                         -- written T 5000
);

CREATE TABLE DESALD (
    -- Expense payments. Areas: pcasp.
    NLANC INTEGER,
    FICHA INTEGER,
    VALOR NUMERIC(18,2),
    DTLAN DATE
);

CREATE TABLE DESCON (
    -- Bank accounts. Areas: pcasp, checks.
    PK_DESCON INTEGER NOT NULL,
    EMPRESA INTEGER,
    CONTA VARCHAR(30),                           -- may hold -
    BANCO VARCHAR(5),
    AGENCIA VARCHAR(10),                         -- may hold -
    FONINDUSO VARCHAR(2),                        -- use identifier
    FONGRUPO VARCHAR(4),
    FONCODIGO VARCHAR(4),
    FONRO BIGINT,
    VINGRUPO VARCHAR(4),
    VINCODIGO VARCHAR(4),
    CONSTRAINT PK_DESCON PRIMARY KEY (PK_DESCON)
);

CREATE TABLE DESCON_DETALHE (
    -- Detail rows of a bank account. Areas: pcasp, checks.
    FK_DESCON INTEGER,                           -- = DESCON.PK_DESCON
    CONTA VARCHAR(30),                           -- = DESCON.CONTA, ORDCAI.CONTA, may hold -
    CONTAD VARCHAR(30),                          -- = ORDCAI.CONTAD
    BALCO_TCE VARCHAR(20),                       -- pcasp fragments only
    FONINDUSO VARCHAR(2),                        -- use identifier
    FONGRUPO VARCHAR(4),
    FONCODIGO VARCHAR(4),
    FONRO BIGINT,
    VINGRUPO VARCHAR(4),
    VINCODIGO VARCHAR(4),
    FONTE_STN VARCHAR(20),
    COMPFR_STN VARCHAR(4),                       -- pcasp filters only
    TIPO_MSC VARCHAR(2)                          -- pcasp filters only
);

CREATE TABLE DESDIS (
    -- Expense budget allocations (fichas), EXTRA = S marks an extra-budget allocation. Areas: export, pcasp, checks.
    FICHA INTEGER,
    EMPRESA INTEGER,
    EXTRA VARCHAR(1),                            -- N budget, S extra-budget
    FICHA_EXTRA INTEGER,                         -- = EXTRA.EXTRA
    BALCO VARCHAR(20),
    SATUA NUMERIC(18,2),                         -- current balance
    PODER VARCHAR(2),                            -- PODER\|\|ORGAO\|\|00 must give 6 characters
    ORGAO VARCHAR(2),
    UNIDADE VARCHAR(2),
    FUNCAO VARCHAR(2),
    SUBFUNCAO VARCHAR(3),
    PROGRAMA VARCHAR(4),
    PROJATIV VARCHAR(5),                         -- written T 5
    CATEGORIA VARCHAR(1),
    GRUPO VARCHAR(1),
    MODALIDADE VARCHAR(2),
    ELEMENTO VARCHAR(2),
    FONINDUSO VARCHAR(2),
    FONGRUPO VARCHAR(4),                         -- compared with 02
    FONCODIGO VARCHAR(4),
    FONRO BIGINT,
    VINGRUPO VARCHAR(4),                         -- written T 3/N 3
    VINCODIGO VARCHAR(4),
    FONTE_STN VARCHAR(20),
    CFPRO VARCHAR(30),                           -- pcasp filters only
    TIPO_VORK VARCHAR(2),                        -- pcasp filters only
    TIPO_MSC VARCHAR(2),                         -- pcasp filters only
    COMPFR_STN VARCHAR(4),                       -- pcasp filters only, 0 = no complement
    DB INTEGER DEFAULT -1 NOT NULL
);

CREATE TABLE DESFOR (
    -- Suppliers and creditors. Areas: forms, export, pcasp.
    CODIF INTEGER NOT NULL,                      -- supplier code, UNION partner of every other CODIF
    NOME VARCHAR(250),
    INSMF VARCHAR(18),                           -- CPF/CNPJ with punctuation (export keeps the digits)
    CODTIP VARCHAR(2),
    AUDESP_NUMERO VARCHAR(14),                   -- COALESCE partner of CODIF (accepted by Firebird 3)
    ENDER VARCHAR(60),                           -- written T 40
    NUMERO VARCHAR(10),                          -- COALESCE(NUMERO,0)
    COMPL VARCHAR(40),
    CEP VARCHAR(9),
    BAIRRO VARCHAR(40),
    CEPCI VARCHAR(40),                           -- holds the city name
    UF VARCHAR(2),
    TELEF VARCHAR(20),
    FAX VARCHAR(20),
    CELULAR VARCHAR(20),
    EMAIL VARCHAR(100),
    EMAIL_PESSOAL VARCHAR(100),
    EMAIL_COTACAO VARCHAR(100),
    EMAIL_PEDIDO VARCHAR(100),
    CARGO VARCHAR(250),
    CODMUNIC INTEGER,                            -- = TABMUNICIPIO.CODIGO
    CODIGO_SAE VARCHAR(11),
    CONSTRAINT PK_DESFOR PRIMARY KEY (CODIF)
);

CREATE TABLE DESFOR_ADMIN (
    -- Administrators (partners) of a supplier. Areas: export.
    CODIF INTEGER,
    CODIF_ADMIN INTEGER                          -- = DESFOR.CODIF
);

CREATE TABLE DESORC (
    -- Expense allocations as the budget module keeps them. Areas: checks.
    FICHA INTEGER,
    FONINDUSO VARCHAR(2),                        -- use identifier
    FONGRUPO VARCHAR(4),
    FONCODIGO VARCHAR(4),
    FONRO BIGINT,
    VINGRUPO VARCHAR(4),
    VINCODIGO VARCHAR(4),
    FONTE_STN VARCHAR(20),
    DB INTEGER DEFAULT -1 NOT NULL
);

CREATE TABLE DESPES (
    -- Commitments (empenhos). Areas: export, pcasp, checks.
    PKEMP INTEGER NOT NULL,
    PKEMPE INTEGER,                              -- key of the previous years commitment it continues
    NEMPG INTEGER,                               -- commitment number
    TPEM VARCHAR(2),                             -- EX = extra-budget
    DATAE DATE,
    VADEM NUMERIC(18,2),
    VAPAG NUMERIC(18,2),
    ANULA NUMERIC(18,2),
    FICHA INTEGER,                               -- = DESDIS.FICHA
    CODIF INTEGER,
    CONTRATO VARCHAR(16),                        -- = CONTRATOS.CODIGO
    CATEC VARCHAR(20),
    CATEGORIA VARCHAR(1),
    GRUPO VARCHAR(1),
    MODALIDADE VARCHAR(2),
    ELEMENTO VARCHAR(2),
    DESDOBRO VARCHAR(3),
    FRI VARCHAR(2),                              -- use identifier
    FRG VARCHAR(4),                              -- source group
    FRC VARCHAR(4),                              -- especificação code
    FONRO BIGINT,
    FONTE_STN VARCHAR(20),
    FONCODIGO VARCHAR(4),                        -- pcasp filters only
    VINGRUPO VARCHAR(4),                         -- pcasp filters only
    VINCODIGO VARCHAR(4),                        -- pcasp filters only
    EVGRUPO VARCHAR(4),                          -- pcasp filters only
    EVCODIGO VARCHAR(4),                         -- pcasp filters only
    CFPRO_ANT VARCHAR(30),                       -- pcasp filters only
    TIPO_VORK VARCHAR(2),                        -- pcasp filters only
    TIPO_MSC VARCHAR(2),                         -- pcasp filters only
    COMPFR_STN VARCHAR(4),                       -- pcasp filters only
    DB INTEGER DEFAULT -1 NOT NULL,
    CONSTRAINT PK_DESPES PRIMARY KEY (PKEMP)
);

CREATE TABLE EVCODIGO (
    -- Event codes (pcasp filters only). Areas: pcasp.
    EVGRUPO VARCHAR(4),
    EVCODIGO VARCHAR(4),
    FILTROPADRAO VARCHAR(20)
);

CREATE TABLE EXTRA (
    -- Extra-budget fichas. Areas: export, checks.
    EXTRA INTEGER,                               -- extra ficha number, unique per EMPRESA (updates match EMPRESA and EXTRA)
    EMPRESA INTEGER,
    EXTRA_ANT INTEGER,                           -- number of the same ficha in the previous year
    CODIF INTEGER,
    BALCO VARCHAR(20),
    FONINDUSO VARCHAR(2),
    FONGRUPO VARCHAR(4),
    FONCODIGO VARCHAR(4),
    FONRO BIGINT,
    VINGRUPO VARCHAR(4),
    VINCODIGO VARCHAR(4),
    FONTE_STN VARCHAR(20),
    DB INTEGER DEFAULT -1 NOT NULL
);

CREATE TABLE FCADORC (
    -- Suppliers of a price survey. Areas: export.
    ID_CADORC INTEGER,
    CODIF INTEGER,
    NOME VARCHAR(500)
);

CREATE TABLE FONCODIGO (
    -- Funding-source especificação codes (written by the loaders). Areas: checks. Own table: key from the generator (reference: conventions).
    PK_FONCODIGO INTEGER NOT NULL,
    DB INTEGER DEFAULT -1 NOT NULL,
    FONCODIGO VARCHAR(4),                        -- 2-4 characters (07, 604, 0000)
    TIPO VARCHAR(1),                             -- P/S
    FONCODIGODESC VARCHAR(250),                  -- longest written 214
    VINCULADO VARCHAR(1),                        -- S, N or empty
    CONSTRAINT PK_FONCODIGO PRIMARY KEY (PK_FONCODIGO)
);

CREATE TABLE FONGRUPO (
    -- Funding-source groups (written by the loaders). Areas: checks, pcasp. Own table: key from the generator (reference: conventions).
    PK_FONGRUPO INTEGER NOT NULL,
    DB INTEGER DEFAULT -1 NOT NULL,
    FONGRUPO VARCHAR(4),                         -- 1-3 characters as published (1, 01, 500), codes compare as text
    FONGRUPODESC VARCHAR(250),                   -- longest written 214
    FONTIPO VARCHAR(4),                          -- nullable (1, 2, 91)
    FONGRUPOTCE VARCHAR(4),                      -- pcasp fragments only
    CONSTRAINT PK_FONGRUPO PRIMARY KEY (PK_FONGRUPO)
);

CREATE TABLE FONINDUSO (
    -- Use identifiers of funding sources (written by the loaders). Areas: checks. Own table: key from the generator (reference: conventions).
    PK_FONINDUSO INTEGER NOT NULL,               -- integer key (fixed), temporary key -10000..-1 on insert
    DB INTEGER DEFAULT -1 NOT NULL,
    FONINDUSO VARCHAR(2),                        -- fixed as text, one-digit codes written
    DESCRICAO VARCHAR(250),                      -- longest written 81
    CONSTRAINT PK_FONINDUSO PRIMARY KEY (PK_FONINDUSO)
);

CREATE TABLE FONRO (
    -- Detailed funding sources (written by the loaders). Areas: checks, pcasp. Own table: key from the generator (reference: conventions).
    PK_FONRO INTEGER NOT NULL,
    DB INTEGER DEFAULT -1 NOT NULL,
    FONRO BIGINT,                                -- whole number of up to 10 digits, written from text with leading zeros allowed
    DESCRICAO VARCHAR(250),                      -- longest written 239
    FILTROPADRAO VARCHAR(20),                    -- pcasp filters only
    CONSTRAINT PK_FONRO PRIMARY KEY (PK_FONRO)
);

CREATE TABLE FONTE_STN (
    -- National STN funding-source table (written by the STN load). Areas: checks. Own table: key from the generator (reference: conventions).
    PK_FONTE_STN INTEGER NOT NULL,
    DB INTEGER DEFAULT -1 NOT NULL,
    FONTE_STN VARCHAR(20),                       -- d.ggg.dddd (10) or old form d.ggg (5)
    NOME VARCHAR(250),                           -- longest written 249
    FUNCAO VARCHAR(1000),                        -- longest written 519 (from 2022)
    CONSTRAINT PK_FONTE_STN PRIMARY KEY (PK_FONTE_STN)
);

CREATE TABLE ICADORC (
    -- Items of a price survey. Areas: export.
    ID_CADORC INTEGER,
    ITEM INTEGER
);

CREATE TABLE ICADORC_FIC (
    -- Budget allocations of a price-survey item. Areas: export.
    ID_CADORC INTEGER,
    ITEM INTEGER,
    FICHA INTEGER,
    VALOR NUMERIC(18,2)
);

CREATE TABLE LICITCOMISS (
    -- Commission members named for a procurement. Areas: export.
    NUMLIC INTEGER,
    CODCOMISS INTEGER,
    NOME VARCHAR(200),
    CPF VARCHAR(14),
    CARGO VARCHAR(50)                            -- compared = Presidente
);

CREATE TABLE LOGO (
    -- Logo picture (declared, no operation opens it). Areas: data.
    LOGO BLOB SUB_TYPE 0,
    MOSTRA VARCHAR(1)
);

CREATE TABLE MEMBROS (
    -- Members of a commission. Areas: export.
    CODCOMISS INTEGER,
    CPF VARCHAR(14),
    NOME VARCHAR(200),
    CARGO VARCHAR(40),
    CARGOTP VARCHAR(40),
    CARGO_ENTIDADE VARCHAR(250),
    TELEFONE VARCHAR(20)                         -- COALESCE partner of TABEMPRESA.FONE
);

CREATE TABLE NOTA (
    -- Invoices of a liquidation. Areas: export.
    PKEMP INTEGER,
    NUMSUB INTEGER,
    NOTA VARCHAR(20),                            -- written T 9
    DTLAN DATE,
    VALOR NUMERIC(18,2),
    NFE_CHAVE_ACESSO VARCHAR(44),
    UF_ORIGEM VARCHAR(2)
);

CREATE TABLE ORDCAI (
    -- Journal of bank and cash movements. Areas: pcasp.
    REG INTEGER,
    CONTA VARCHAR(30),
    CONTAD VARCHAR(30),
    DTLAN DATE,
    DEBIT NUMERIC(18,2),
    CREDI NUMERIC(18,2)
);

CREATE TABLE ORDPAG (
    -- Payment orders. Areas: checks.
    ORDPG INTEGER NOT NULL,
    ORDPGSEQ INTEGER,                            -- number shown
    COMP VARCHAR(1),                             -- S = paid
    EMPRESA INTEGER,
    DB INTEGER DEFAULT -1 NOT NULL,
    CONSTRAINT PK_ORDPAG PRIMARY KEY (ORDPG)
);

CREATE TABLE ORVIK_CONSORCIO (
    -- Public consortia (no EMPRESA column: every consortium is listed). Areas: forms. Own table: key from the generator (reference: conventions).
    PK_ORVIK_CONSORCIO BIGINT NOT NULL,          -- -1 on a new row
    DB INTEGER DEFAULT -1 NOT NULL,
    CNPJ VARCHAR(14) NOT NULL,                   -- digits only
    NOME VARCHAR(100),
    ATUACAO VARCHAR(500),
    CONSTRAINT PK_ORVIK_CONSORCIO PRIMARY KEY (PK_ORVIK_CONSORCIO)
);

CREATE TABLE ORVIK_DOCUMENTO (
    -- Documents sent to the court, per managing unit and month. Areas: forms. Own table: key from the generator (reference: conventions).
    PK_ORVIK_DOCUMENTO BIGINT NOT NULL,          -- -1 on a new row
    DB INTEGER DEFAULT -1 NOT NULL,
    EMPRESA INTEGER NOT NULL,
    MES INTEGER NOT NULL,                        -- 1-12
    TIPO INTEGER NOT NULL,                       -- 1 first issue, 2 revised
    DOC VARCHAR(3) NOT NULL,                     -- document type code
    NRO_DOC VARCHAR(10),
    ANO_DOC INTEGER,
    DATA_DOC DATE,
    TIPO_PUB INTEGER,                            -- 1-5
    DATA_PUB DATE,
    URL_PUB VARCHAR(100),
    ARQUIVO VARCHAR(30),                         -- PDF file name without folder
    CONSTRAINT PK_ORVIK_DOCUMENTO PRIMARY KEY (PK_ORVIK_DOCUMENTO)
);

CREATE TABLE ORVIK_ENTE_CONSORCIO (
    -- Member entities of a consortium with their movement. Areas: forms. Own table: key from the generator (reference: conventions).
    PK_ORVIK_ENTE_CONSORCIO BIGINT NOT NULL,     -- -1 on a new row
    DB INTEGER DEFAULT -1 NOT NULL,
    CONSORCIO INTEGER NOT NULL,                  -- = ORVIK_CONSORCIO.PK_ORVIK_CONSORCIO (BIGINT), INTEGER is fixed and Firebird refuses an FK between the two: no FK; the program deletes the members with their consortium
    CODIF INTEGER NOT NULL,                      -- = DESFOR.CODIF
    TIPO VARCHAR(1) NOT NULL,                    -- movement type C/E/S
    DATA DATE,
    CONSTRAINT PK_ORVIK_ENTE_CONSORCIO PRIMARY KEY (PK_ORVIK_ENTE_CONSORCIO)
);

CREATE TABLE ORVIK_RESPONSAVEL (
    -- Responsible persons of a managing unit. Areas: forms. Own table: key from the generator (reference: conventions).
    PK_ORVIK_RESPONSAVEL BIGINT NOT NULL,        -- -1 on a new row, trigger assigns
    DB INTEGER DEFAULT -1 NOT NULL,
    EMPRESA INTEGER NOT NULL,
    CPF VARCHAR(11) NOT NULL,                    -- digits only
    NOME VARCHAR(100),
    TIPO INTEGER NOT NULL,                       -- 1-5
    DATA_INI DATE NOT NULL,
    DATA_FIM DATE,
    TIPO_ATO INTEGER,                            -- 1-2
    NRO_ATO VARCHAR(15),
    ANO_ATO INTEGER,
    DATA_ATO DATE,
    EMAIL VARCHAR(50),
    FONE VARCHAR(11),                            -- digits only
    CARGO VARCHAR(200),
    CONSTRAINT PK_ORVIK_RESPONSAVEL PRIMARY KEY (PK_ORVIK_RESPONSAVEL)
);

CREATE TABLE PPA_ACOES (
    -- Plan actions, read only by the loaders clean-ups (keep codes in use). Areas: checks.
    FONINDUSO VARCHAR(2),
    FONGRUPO VARCHAR(4),
    FONCODIGO VARCHAR(4),
    FONRO BIGINT,
    FONTE_STN VARCHAR(20)
);

CREATE TABLE PROLICS (
    -- Bidders of a session. Areas: export.
    NUMLIC INTEGER,
    SESSAO INTEGER,
    CODIF INTEGER,
    TIPO_EMPRESA VARCHAR(3),                     -- ME,EPP
    IDENTIFIC VARCHAR(60),
    STATUS VARCHAR(1),                           -- A,N,I
    CPF VARCHAR(14),
    REPRESENTANTE VARCHAR(200),
    USA_PREFERENCIA VARCHAR(1),
    DTCREDE DATE
);

CREATE TABLE PUBLICLIC (
    -- Publications of a procurement. Areas: export.
    NUMLIC INTEGER,
    EDITAL VARCHAR(1),
    TIPOPUBL VARCHAR(60),                        -- UPPER(...) LIKE DIÁRIO%
    NOMPUBL VARCHAR(250),
    DTPUB TIMESTAMP                              -- with a time of day
);

CREATE TABLE RATEIO_PAGAMENTO (
    -- Payments of a liquidation with their financial document. Areas: export.
    PKEMP INTEGER,
    NUMSUB INTEGER,
    DTLAN DATE,
    VALOR NUMERIC(18,2),
    TIPODOCFINAN INTEGER,                        -- = TIPO_DOC_FINANCEIRO.CODIGO
    DESCR_TIPODOCFINAN VARCHAR(500)
);

CREATE TABLE RECALP (
    -- Revenue entries (daily movement check). Areas: pcasp.
    NLANC INTEGER,
    FICHA INTEGER,
    VALOR NUMERIC(18,2),
    DTLAN DATE
);

CREATE TABLE RECDIS (
    -- Revenue allocations as the accounts module keeps them. Areas: pcasp, checks.
    FICHA INTEGER,
    EMPRESA INTEGER,
    EXTRA VARCHAR(1),                            -- N/S
    FICHA_EXTRA INTEGER,
    CODRE VARCHAR(30),                           -- = RECTAB.CODRE
    CONTR_VARIACAO VARCHAR(1),
    COD_TCE VARCHAR(20),                         -- pcasp fragments only
    FONINDUSO VARCHAR(2),                        -- use identifier
    FONGRUPO VARCHAR(4),
    FONCODIGO VARCHAR(4),
    FONRO BIGINT,
    VINGRUPO VARCHAR(4),
    VINCODIGO VARCHAR(4),
    FONTE_STN VARCHAR(20),
    COMPFR_STN VARCHAR(4),                       -- pcasp filters only
    TIPO_MSC VARCHAR(2),                         -- pcasp filters only
    DB INTEGER DEFAULT -1 NOT NULL
);

CREATE TABLE RECEIT (
    -- Revenue entries. Areas: export, checks.
    NLANC INTEGER,                               -- entry number
    FICHA INTEGER,
    DTLAN DATE,
    CODIF INTEGER,                               -- nullable
    DB INTEGER DEFAULT -1 NOT NULL
);

CREATE TABLE RECORC (
    -- Revenue allocations as the budget module keeps them. Areas: checks.
    FICHA INTEGER,
    CODRE VARCHAR(30),
    CONTR_VARIACAO VARCHAR(1),
    FONINDUSO VARCHAR(2),                        -- use identifier
    FONGRUPO VARCHAR(4),
    FONCODIGO VARCHAR(4),
    FONRO BIGINT,
    VINGRUPO VARCHAR(4),
    VINCODIGO VARCHAR(4),
    FONTE_STN VARCHAR(20),
    DB INTEGER DEFAULT -1 NOT NULL
);

CREATE TABLE RECORC_DEDUCOES (
    -- Revenue deductions (pcasp fragments only). Areas: pcasp.
    CODRE VARCHAR(30),                           -- dotted
    COD_TCE VARCHAR(20)
);

CREATE TABLE RECTAB (
    -- Revenue codes. Areas: checks, pcasp.
    CODRE VARCHAR(30),                           -- dotted revenue code
    NOMRE VARCHAR(250),
    CODRENUMERO VARCHAR(30),                     -- pcasp fragments only
    CODRE_ORIGEM VARCHAR(30),                    -- pcasp fragments only
    VALIDO VARCHAR(1),                           -- pcasp fragments only
    CONTA_MATRIZ VARCHAR(20),                    -- pcasp fragments only
    DB INTEGER DEFAULT -1 NOT NULL
);

CREATE TABLE SUBORD (
    -- Commitments of a payment order. Areas: checks.
    ORDPG INTEGER,
    DB INTEGER DEFAULT -1 NOT NULL
);

CREATE TABLE TABCATEC (
    -- Economic categories of the company database (not the PCASP table of the same name). Areas: checks, pcasp.
    CATEC VARCHAR(20),
    CATEGORIA VARCHAR(1),
    GRUPO VARCHAR(1),
    MODALIDADE VARCHAR(2),
    ELEMENTO VARCHAR(2),
    DESDOBRO VARCHAR(3),
    EXCLUIDO VARCHAR(1),                         -- S = withdrawn
    CONTA_MATRIZ VARCHAR(20),                    -- pcasp fragments only
    DB INTEGER DEFAULT -1 NOT NULL
);

CREATE TABLE TABCATEC_SUB (
    -- Companys own sub-item natures (state RS fallback of the expense rules). Areas: pcasp.
    CATECSUB VARCHAR(30),                        -- code as the caller passes it, with dots
    VALIDO VARCHAR(1),
    IMPORTADO VARCHAR(1),
    EMPENHO_DEBITO VARCHAR(4000),                -- SQL condition text with the CONTA marker, length not given
    EMPENHO_CREDITO VARCHAR(4000),
    CONTA_VARIACAO VARCHAR(20),
    CONTA_COMPETEN VARCHAR(20)
);

CREATE TABLE TABEMPRESA (
    -- Managing units (entities) of the company. Areas: forms, export, data, pcasp.
    EMPRESA INTEGER NOT NULL,                    -- managing-unit code, integer parameter of the registration windows
    NOME VARCHAR(250),
    COD_TCE VARCHAR(11),                         -- court code, edited in forms, written T 11
    TIPO SMALLINT,                               -- court organ type
    INCORPORADO VARCHAR(1),
    DATA_EXT DATE,
    DATA_INICIO DATE,
    ABERTURA_DIARIO VARCHAR(1),                  -- S/N/NULL
    NOME_AUTORID VARCHAR(200),
    CPF_AUTORID VARCHAR(14),                     -- CPF with punctuation
    CARGO_AUTORID VARCHAR(250),
    ENDERECO VARCHAR(1000),                      -- queried as quoted ENDERECO
    FONE VARCHAR(20),                            -- queried as quoted FONE
    EMAIL_EMPRESA VARCHAR(100),
    CONTA_MATRIZ VARCHAR(20),                    -- pcasp fragments only
    CONSTRAINT PK_TABEMPRESA PRIMARY KEY (EMPRESA)
);

CREATE TABLE TABFUNCAOSUBFUNCAO (
    -- Function/sub-function accounts (pcasp fragments only). Areas: pcasp.
    FUNCAO VARCHAR(2),
    SUBFUNCAO VARCHAR(3),
    CONTA_MATRIZ VARCHAR(20)
);

CREATE TABLE TABMUNICIPIO (
    -- Municipalities with coordinate ranges. Areas: export, checks.
    CODIGO INTEGER,                              -- IBGE city code, = DESFOR.CODMUNIC
    NOMECIDADE VARCHAR(200),
    LATITUDE_MINIMA DOUBLE PRECISION,            -- decimal degrees, stored negated for state MG
    LATITUDE_MAXIMA DOUBLE PRECISION,
    LONGITUDE_MINIMA DOUBLE PRECISION,
    LONGITUDE_MAXIMA DOUBLE PRECISION
);

CREATE TABLE TABORGAO (
    -- Organs. Areas: export.
    PODER VARCHAR(2),
    ORGAO VARCHAR(2)
);

CREATE TABLE TABUNIDADE (
    -- Budget units. Areas: export, pcasp.
    PODER VARCHAR(2),
    ORGAO VARCHAR(2),
    UNIDADE VARCHAR(2),
    CODTCE VARCHAR(20)                           -- pcasp fragments only, width not given
);

CREATE TABLE TIPO_DOC_FINANCEIRO (
    -- Financial document types. Areas: export.
    CODIGO INTEGER,
    DESCR VARCHAR(250)
);

CREATE TABLE VERSAO (
    -- Script level of the database structure (one row). Areas: data, checks.
    NROSCRIPT INTEGER NOT NULL                   -- one row, >= 15344 marks the multi-company structure (database number still -1 here)
);

CREATE TABLE VIEWLIQ (
    -- Liquidations of commitments, a view in the accounting product, definition not given. Areas: export, pcasp.
    PKEMP INTEGER,                               -- = DESPES.PKEMP
    NUMSUB INTEGER,                              -- liquidation number
    DATAE DATE,
    VALOR NUMERIC(18,2),
    VADEM NUMERIC(18,2),
    DOC VARCHAR(40)                              -- NOTA FISCAL
);

CREATE TABLE VINCODIGO (
    -- Application codes within a group (written by the loaders). Areas: checks, pcasp. Own table: key from the generator (reference: conventions).
    PK_VINCODIGO INTEGER NOT NULL,               -- arrives NULL from one routine: the trigger must fill it
    DB INTEGER DEFAULT -1 NOT NULL,
    VINGRUPO VARCHAR(4),
    VINCODIGO VARCHAR(4),                        -- 3 digits, 000 = the groups own code
    VINCODIGONOME VARCHAR(250),                  -- longest written 249
    DETALHAMENTO VARCHAR(250),
    PADRAO VARCHAR(1),                           -- S on rows the loaders write
    NOME_ANT VARCHAR(250),                       -- nullable
    FILTROPADRAO VARCHAR(20),                    -- pcasp filters only (COVID19)
    VINCODIGO_TCE VARCHAR(4),                    -- pcasp fragments only
    CONSTRAINT PK_VINCODIGO PRIMARY KEY (PK_VINCODIGO)
);

CREATE TABLE VINGRUPO (
    -- Application-code groups (written by the loaders). Areas: checks. Own table: key from the generator (reference: conventions).
    PK_VINGRUPO INTEGER NOT NULL,
    DB INTEGER DEFAULT -1 NOT NULL,
    VINGRUPO VARCHAR(4),                         -- at least 3 digits, zero-filled (001), written T 3/N 3
    VINGRUPONOME VARCHAR(250),                   -- longest written 217
    NOME_ANT VARCHAR(250),                       -- nullable, previous name
    CONSTRAINT PK_VINGRUPO PRIMARY KEY (PK_VINGRUPO)
);

CREATE TABLE XMLFORFILES (
    -- Files stored in the database (client-dataset packets), by name. Areas: data.
    NOMEARQUIVO VARCHAR(100) NOT NULL,           -- updates by key only
    ARQUIVO BLOB SUB_TYPE 0,
    CONSTRAINT PK_XMLFORFILES PRIMARY KEY (NOMEARQUIVO)
);

CREATE SEQUENCE GEN_FONINDUSO;
CREATE SEQUENCE GEN_FONGRUPO;
CREATE SEQUENCE GEN_FONCODIGO;
CREATE SEQUENCE GEN_FONRO;
CREATE SEQUENCE GEN_VINGRUPO;
CREATE SEQUENCE GEN_VINCODIGO;
CREATE SEQUENCE GEN_FONTE_STN;
CREATE SEQUENCE GEN_ORVIK_CONSORCIO;
CREATE SEQUENCE GEN_ORVIK_DOCUMENTO;
CREATE SEQUENCE GEN_ORVIK_ENTE_CONSORCIO;
CREATE SEQUENCE GEN_ORVIK_RESPONSAVEL;
CREATE SEQUENCE GEN_DESFOR;
CREATE SEQUENCE GEN_DESPES;
CREATE SEQUENCE GEN_DESCON;
CREATE SEQUENCE GEN_ORDPAG;
CREATE SEQUENCE GEN_CADLIC;

SET TERM ^ ;

CREATE TRIGGER FONINDUSO_BI FOR FONINDUSO
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE G BIGINT;
BEGIN
  IF (NEW.PK_FONINDUSO IS NULL OR NEW.PK_FONINDUSO < 0) THEN
    NEW.PK_FONINDUSO = NEXT VALUE FOR GEN_FONINDUSO;
  ELSE
  BEGIN
    G = GEN_ID(GEN_FONINDUSO, 0);
    IF (NEW.PK_FONINDUSO > G) THEN
      G = GEN_ID(GEN_FONINDUSO, NEW.PK_FONINDUSO - G);
  END
END^

CREATE TRIGGER FONGRUPO_BI FOR FONGRUPO
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE G BIGINT;
BEGIN
  IF (NEW.PK_FONGRUPO IS NULL OR NEW.PK_FONGRUPO < 0) THEN
    NEW.PK_FONGRUPO = NEXT VALUE FOR GEN_FONGRUPO;
  ELSE
  BEGIN
    G = GEN_ID(GEN_FONGRUPO, 0);
    IF (NEW.PK_FONGRUPO > G) THEN
      G = GEN_ID(GEN_FONGRUPO, NEW.PK_FONGRUPO - G);
  END
END^

CREATE TRIGGER FONCODIGO_BI FOR FONCODIGO
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE G BIGINT;
BEGIN
  IF (NEW.PK_FONCODIGO IS NULL OR NEW.PK_FONCODIGO < 0) THEN
    NEW.PK_FONCODIGO = NEXT VALUE FOR GEN_FONCODIGO;
  ELSE
  BEGIN
    G = GEN_ID(GEN_FONCODIGO, 0);
    IF (NEW.PK_FONCODIGO > G) THEN
      G = GEN_ID(GEN_FONCODIGO, NEW.PK_FONCODIGO - G);
  END
END^

CREATE TRIGGER FONRO_BI FOR FONRO
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE G BIGINT;
BEGIN
  IF (NEW.PK_FONRO IS NULL OR NEW.PK_FONRO < 0) THEN
    NEW.PK_FONRO = NEXT VALUE FOR GEN_FONRO;
  ELSE
  BEGIN
    G = GEN_ID(GEN_FONRO, 0);
    IF (NEW.PK_FONRO > G) THEN
      G = GEN_ID(GEN_FONRO, NEW.PK_FONRO - G);
  END
END^

CREATE TRIGGER VINGRUPO_BI FOR VINGRUPO
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE G BIGINT;
BEGIN
  IF (NEW.PK_VINGRUPO IS NULL OR NEW.PK_VINGRUPO < 0) THEN
    NEW.PK_VINGRUPO = NEXT VALUE FOR GEN_VINGRUPO;
  ELSE
  BEGIN
    G = GEN_ID(GEN_VINGRUPO, 0);
    IF (NEW.PK_VINGRUPO > G) THEN
      G = GEN_ID(GEN_VINGRUPO, NEW.PK_VINGRUPO - G);
  END
END^

CREATE TRIGGER VINCODIGO_BI FOR VINCODIGO
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE G BIGINT;
BEGIN
  IF (NEW.PK_VINCODIGO IS NULL OR NEW.PK_VINCODIGO < 0) THEN
    NEW.PK_VINCODIGO = NEXT VALUE FOR GEN_VINCODIGO;
  ELSE
  BEGIN
    G = GEN_ID(GEN_VINCODIGO, 0);
    IF (NEW.PK_VINCODIGO > G) THEN
      G = GEN_ID(GEN_VINCODIGO, NEW.PK_VINCODIGO - G);
  END
END^

CREATE TRIGGER FONTE_STN_BI FOR FONTE_STN
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE G BIGINT;
BEGIN
  IF (NEW.PK_FONTE_STN IS NULL OR NEW.PK_FONTE_STN < 0) THEN
    NEW.PK_FONTE_STN = NEXT VALUE FOR GEN_FONTE_STN;
  ELSE
  BEGIN
    G = GEN_ID(GEN_FONTE_STN, 0);
    IF (NEW.PK_FONTE_STN > G) THEN
      G = GEN_ID(GEN_FONTE_STN, NEW.PK_FONTE_STN - G);
  END
END^

CREATE TRIGGER ORVIK_CONSORCIO_BI FOR ORVIK_CONSORCIO
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE G BIGINT;
BEGIN
  IF (NEW.PK_ORVIK_CONSORCIO IS NULL OR NEW.PK_ORVIK_CONSORCIO < 0) THEN
    NEW.PK_ORVIK_CONSORCIO = NEXT VALUE FOR GEN_ORVIK_CONSORCIO;
  ELSE
  BEGIN
    G = GEN_ID(GEN_ORVIK_CONSORCIO, 0);
    IF (NEW.PK_ORVIK_CONSORCIO > G) THEN
      G = GEN_ID(GEN_ORVIK_CONSORCIO, NEW.PK_ORVIK_CONSORCIO - G);
  END
END^

CREATE TRIGGER ORVIK_DOCUMENTO_BI FOR ORVIK_DOCUMENTO
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE G BIGINT;
BEGIN
  IF (NEW.PK_ORVIK_DOCUMENTO IS NULL OR NEW.PK_ORVIK_DOCUMENTO < 0) THEN
    NEW.PK_ORVIK_DOCUMENTO = NEXT VALUE FOR GEN_ORVIK_DOCUMENTO;
  ELSE
  BEGIN
    G = GEN_ID(GEN_ORVIK_DOCUMENTO, 0);
    IF (NEW.PK_ORVIK_DOCUMENTO > G) THEN
      G = GEN_ID(GEN_ORVIK_DOCUMENTO, NEW.PK_ORVIK_DOCUMENTO - G);
  END
END^

CREATE TRIGGER ORVIK_ENTE_CONSORCIO_BI FOR ORVIK_ENTE_CONSORCIO
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE G BIGINT;
BEGIN
  IF (NEW.PK_ORVIK_ENTE_CONSORCIO IS NULL OR NEW.PK_ORVIK_ENTE_CONSORCIO < 0) THEN
    NEW.PK_ORVIK_ENTE_CONSORCIO = NEXT VALUE FOR GEN_ORVIK_ENTE_CONSORCIO;
  ELSE
  BEGIN
    G = GEN_ID(GEN_ORVIK_ENTE_CONSORCIO, 0);
    IF (NEW.PK_ORVIK_ENTE_CONSORCIO > G) THEN
      G = GEN_ID(GEN_ORVIK_ENTE_CONSORCIO, NEW.PK_ORVIK_ENTE_CONSORCIO - G);
  END
END^

CREATE TRIGGER ORVIK_RESPONSAVEL_BI FOR ORVIK_RESPONSAVEL
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE G BIGINT;
BEGIN
  IF (NEW.PK_ORVIK_RESPONSAVEL IS NULL OR NEW.PK_ORVIK_RESPONSAVEL < 0) THEN
    NEW.PK_ORVIK_RESPONSAVEL = NEXT VALUE FOR GEN_ORVIK_RESPONSAVEL;
  ELSE
  BEGIN
    G = GEN_ID(GEN_ORVIK_RESPONSAVEL, 0);
    IF (NEW.PK_ORVIK_RESPONSAVEL > G) THEN
      G = GEN_ID(GEN_ORVIK_RESPONSAVEL, NEW.PK_ORVIK_RESPONSAVEL - G);
  END
END^

CREATE TRIGGER DESFOR_BI FOR DESFOR
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE G BIGINT;
BEGIN
  IF (NEW.CODIF IS NULL OR NEW.CODIF < 0) THEN
    NEW.CODIF = NEXT VALUE FOR GEN_DESFOR;
  ELSE
  BEGIN
    G = GEN_ID(GEN_DESFOR, 0);
    IF (NEW.CODIF > G) THEN
      G = GEN_ID(GEN_DESFOR, NEW.CODIF - G);
  END
END^

CREATE TRIGGER DESPES_BI FOR DESPES
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE G BIGINT;
BEGIN
  IF (NEW.PKEMP IS NULL OR NEW.PKEMP < 0) THEN
    NEW.PKEMP = NEXT VALUE FOR GEN_DESPES;
  ELSE
  BEGIN
    G = GEN_ID(GEN_DESPES, 0);
    IF (NEW.PKEMP > G) THEN
      G = GEN_ID(GEN_DESPES, NEW.PKEMP - G);
  END
END^

CREATE TRIGGER DESCON_BI FOR DESCON
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE G BIGINT;
BEGIN
  IF (NEW.PK_DESCON IS NULL OR NEW.PK_DESCON < 0) THEN
    NEW.PK_DESCON = NEXT VALUE FOR GEN_DESCON;
  ELSE
  BEGIN
    G = GEN_ID(GEN_DESCON, 0);
    IF (NEW.PK_DESCON > G) THEN
      G = GEN_ID(GEN_DESCON, NEW.PK_DESCON - G);
  END
END^

CREATE TRIGGER ORDPAG_BI FOR ORDPAG
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE G BIGINT;
BEGIN
  IF (NEW.ORDPG IS NULL OR NEW.ORDPG < 0) THEN
    NEW.ORDPG = NEXT VALUE FOR GEN_ORDPAG;
  ELSE
  BEGIN
    G = GEN_ID(GEN_ORDPAG, 0);
    IF (NEW.ORDPG > G) THEN
      G = GEN_ID(GEN_ORDPAG, NEW.ORDPG - G);
  END
END^

CREATE TRIGGER CADLIC_BI FOR CADLIC
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE G BIGINT;
BEGIN
  IF (NEW.NUMLIC IS NULL OR NEW.NUMLIC < 0) THEN
    NEW.NUMLIC = NEXT VALUE FOR GEN_CADLIC;
  ELSE
  BEGIN
    G = GEN_ID(GEN_CADLIC, 0);
    IF (NEW.NUMLIC > G) THEN
      G = GEN_ID(GEN_CADLIC, NEW.NUMLIC - G);
  END
END^

SET TERM ; ^


SET TERM ^ ;

CREATE PROCEDURE SET_CONTEXTO (NOME VARCHAR(80), VALOR VARCHAR(255))
AS
/* SET_CONTEXTO: stores a USER_SESSION context variable of the connection.
   Called as EXECUTE PROCEDURE SET_CONTEXTO('_DB', '-1') right after a company connection opens. */
DECLARE VARIABLE R INTEGER;
BEGIN
  R = RDB$SET_CONTEXT('USER_SESSION', :NOME, :VALOR);
END^

CREATE PROCEDURE CALCULA_SITUACAO (DATA DATE)
RETURNS (PKEMP INTEGER, FICHA INTEGER, DB INTEGER,
         VADEM NUMERIC(18,2), VAPAG NUMERIC(18,2), VALIQ NUMERIC(18,2))
AS
/* CALCULA_SITUACAO: committed (net of annulments), paid and liquidated amounts of each commitment
   dated up to DATA. Joined by the consistency report on PKEMP and DB (DESPES), FICHA and DB (DESDIS). */
BEGIN
  FOR SELECT E.PKEMP, E.FICHA, E.DB,
             COALESCE(E.VADEM, 0) - COALESCE(E.ANULA, 0),
             COALESCE(E.VAPAG, 0),
             COALESCE((SELECT SUM(L.VALOR) FROM VIEWLIQ L
                        WHERE L.PKEMP = E.PKEMP AND L.DATAE <= :DATA), 0)
        FROM DESPES E
       WHERE E.DATAE <= :DATA
        INTO :PKEMP, :FICHA, :DB, :VADEM, :VAPAG, :VALIQ
  DO
    SUSPEND;
END^

CREATE PROCEDURE CALCULA_APAGAR (DATA DATE)
RETURNS (PKEMP INTEGER, EMPRESA INTEGER, NEMPG INTEGER, FICHA INTEGER, DB INTEGER,
         APAGAR NUMERIC(18,2), PROCESSADO NUMERIC(18,2), NPROCESSADO NUMERIC(18,2))
AS
/* CALCULA_APAGAR: payable amounts of each commitment dated up to DATA: total (committed less
   annulled less paid), processed (liquidated less paid) and not processed (the rest).
   EMPRESA is the managing unit of the commitment's allocation. */
DECLARE VARIABLE VALIQ NUMERIC(18,2);
DECLARE VARIABLE VAPAG NUMERIC(18,2);
BEGIN
  FOR SELECT E.PKEMP,
             (SELECT FIRST 1 D.EMPRESA FROM DESDIS D WHERE D.FICHA = E.FICHA AND D.DB = E.DB),
             E.NEMPG, E.FICHA, E.DB,
             COALESCE(E.VADEM, 0) - COALESCE(E.ANULA, 0) - COALESCE(E.VAPAG, 0),
             COALESCE(E.VAPAG, 0),
             COALESCE((SELECT SUM(L.VALOR) FROM VIEWLIQ L
                        WHERE L.PKEMP = E.PKEMP AND L.DATAE <= :DATA), 0)
        FROM DESPES E
       WHERE E.DATAE <= :DATA
        INTO :PKEMP, :EMPRESA, :NEMPG, :FICHA, :DB, :APAGAR, :VAPAG, :VALIQ
  DO
  BEGIN
    PROCESSADO = VALIQ - VAPAG;
    NPROCESSADO = APAGAR - PROCESSADO;
    SUSPEND;
  END
END^

CREATE PROCEDURE PEGA_NUMERO (CODRE VARCHAR(30))
RETURNS (NUMERO VARCHAR(30))
AS
/* PEGA_NUMERO: the digits of a (dotted) revenue code, in their order. */
DECLARE VARIABLE I INTEGER;
DECLARE VARIABLE C VARCHAR(1);
BEGIN
  NUMERO = '';
  I = 1;
  WHILE (I <= CHAR_LENGTH(COALESCE(CODRE, ''))) DO
  BEGIN
    C = SUBSTRING(CODRE FROM I FOR 1);
    IF (C BETWEEN '0' AND '9') THEN
      NUMERO = NUMERO || C;
    I = I + 1;
  END
  SUSPEND;
END^

SET TERM ; ^

GRANT EXECUTE ON PROCEDURE SET_CONTEXTO TO PUBLIC;
GRANT EXECUTE ON PROCEDURE CALCULA_SITUACAO TO PUBLIC;
GRANT EXECUTE ON PROCEDURE CALCULA_APAGAR TO PUBLIC;
GRANT EXECUTE ON PROCEDURE PEGA_NUMERO TO PUBLIC;

GRANT ALL ON CADCLI TO PUBLIC;
GRANT ALL ON CADCONV TO PUBLIC;
GRANT ALL ON CADCONV_DETALHE TO PUBLIC;
GRANT ALL ON CADEST TO PUBLIC;
GRANT ALL ON CADLIC TO PUBLIC;
GRANT ALL ON CADLICITACAO TO PUBLIC;
GRANT ALL ON CADLIC_CARONA_ENTIDADE TO PUBLIC;
GRANT ALL ON CADLIC_CARONA_ITEM TO PUBLIC;
GRANT ALL ON CADLIC_SESSAO TO PUBLIC;
GRANT ALL ON CADLOTELIC TO PUBLIC;
GRANT ALL ON CADOBRA TO PUBLIC;
GRANT ALL ON CADOBRAMEDICAO TO PUBLIC;
GRANT ALL ON CADORC TO PUBLIC;
GRANT ALL ON CADPROLIC TO PUBLIC;
GRANT ALL ON CADPRO_FICHA_PREVISTA TO PUBLIC;
GRANT ALL ON CADPRO_FINAL TO PUBLIC;
GRANT ALL ON CADPRO_PROPOSTA TO PUBLIC;
GRANT ALL ON CADPRO_STATUS TO PUBLIC;
GRANT ALL ON COMISSAO TO PUBLIC;
GRANT ALL ON CONDIA_TCE TO PUBLIC;
GRANT ALL ON CONFIG_VORK TO PUBLIC;
GRANT ALL ON CONPLA_TCE TO PUBLIC;
GRANT ALL ON CONTRATOS TO PUBLIC;
GRANT ALL ON CONTRATOSADITAMENTO TO PUBLIC;
GRANT ALL ON CONTRATOSAPOSTILAMENTO TO PUBLIC;
GRANT ALL ON CONTRATOSITEMLICIT TO PUBLIC;
GRANT ALL ON CONTRATOS_ITENSADIT TO PUBLIC;
GRANT ALL ON CONTRATOS_OBRA TO PUBLIC;
GRANT ALL ON CONTRATOS_PUBLICACOES TO PUBLIC;
GRANT ALL ON CONTRATOS_RESPONSAVEL TO PUBLIC;
GRANT ALL ON CONTRATOS_SUSPENSAO TO PUBLIC;
GRANT ALL ON DESALD TO PUBLIC;
GRANT ALL ON DESCON TO PUBLIC;
GRANT ALL ON DESCON_DETALHE TO PUBLIC;
GRANT ALL ON DESDIS TO PUBLIC;
GRANT ALL ON DESFOR TO PUBLIC;
GRANT ALL ON DESFOR_ADMIN TO PUBLIC;
GRANT ALL ON DESORC TO PUBLIC;
GRANT ALL ON DESPES TO PUBLIC;
GRANT ALL ON EVCODIGO TO PUBLIC;
GRANT ALL ON EXTRA TO PUBLIC;
GRANT ALL ON FCADORC TO PUBLIC;
GRANT ALL ON FONCODIGO TO PUBLIC;
GRANT ALL ON FONGRUPO TO PUBLIC;
GRANT ALL ON FONINDUSO TO PUBLIC;
GRANT ALL ON FONRO TO PUBLIC;
GRANT ALL ON FONTE_STN TO PUBLIC;
GRANT ALL ON ICADORC TO PUBLIC;
GRANT ALL ON ICADORC_FIC TO PUBLIC;
GRANT ALL ON LICITCOMISS TO PUBLIC;
GRANT ALL ON LOGO TO PUBLIC;
GRANT ALL ON MEMBROS TO PUBLIC;
GRANT ALL ON NOTA TO PUBLIC;
GRANT ALL ON ORDCAI TO PUBLIC;
GRANT ALL ON ORDPAG TO PUBLIC;
GRANT ALL ON ORVIK_CONSORCIO TO PUBLIC;
GRANT ALL ON ORVIK_DOCUMENTO TO PUBLIC;
GRANT ALL ON ORVIK_ENTE_CONSORCIO TO PUBLIC;
GRANT ALL ON ORVIK_RESPONSAVEL TO PUBLIC;
GRANT ALL ON PPA_ACOES TO PUBLIC;
GRANT ALL ON PROLICS TO PUBLIC;
GRANT ALL ON PUBLICLIC TO PUBLIC;
GRANT ALL ON RATEIO_PAGAMENTO TO PUBLIC;
GRANT ALL ON RECALP TO PUBLIC;
GRANT ALL ON RECDIS TO PUBLIC;
GRANT ALL ON RECEIT TO PUBLIC;
GRANT ALL ON RECORC TO PUBLIC;
GRANT ALL ON RECORC_DEDUCOES TO PUBLIC;
GRANT ALL ON RECTAB TO PUBLIC;
GRANT ALL ON SUBORD TO PUBLIC;
GRANT ALL ON TABCATEC TO PUBLIC;
GRANT ALL ON TABCATEC_SUB TO PUBLIC;
GRANT ALL ON TABEMPRESA TO PUBLIC;
GRANT ALL ON TABFUNCAOSUBFUNCAO TO PUBLIC;
GRANT ALL ON TABMUNICIPIO TO PUBLIC;
GRANT ALL ON TABORGAO TO PUBLIC;
GRANT ALL ON TABUNIDADE TO PUBLIC;
GRANT ALL ON TIPO_DOC_FINANCEIRO TO PUBLIC;
GRANT ALL ON VERSAO TO PUBLIC;
GRANT ALL ON VIEWLIQ TO PUBLIC;
GRANT ALL ON VINCODIGO TO PUBLIC;
GRANT ALL ON VINGRUPO TO PUBLIC;
GRANT ALL ON XMLFORFILES TO PUBLIC;
GRANT USAGE ON SEQUENCE GEN_FONINDUSO TO PUBLIC;
GRANT USAGE ON SEQUENCE GEN_FONGRUPO TO PUBLIC;
GRANT USAGE ON SEQUENCE GEN_FONCODIGO TO PUBLIC;
GRANT USAGE ON SEQUENCE GEN_FONRO TO PUBLIC;
GRANT USAGE ON SEQUENCE GEN_VINGRUPO TO PUBLIC;
GRANT USAGE ON SEQUENCE GEN_VINCODIGO TO PUBLIC;
GRANT USAGE ON SEQUENCE GEN_FONTE_STN TO PUBLIC;
GRANT USAGE ON SEQUENCE GEN_ORVIK_CONSORCIO TO PUBLIC;
GRANT USAGE ON SEQUENCE GEN_ORVIK_DOCUMENTO TO PUBLIC;
GRANT USAGE ON SEQUENCE GEN_ORVIK_ENTE_CONSORCIO TO PUBLIC;
GRANT USAGE ON SEQUENCE GEN_ORVIK_RESPONSAVEL TO PUBLIC;
GRANT USAGE ON SEQUENCE GEN_DESFOR TO PUBLIC;
GRANT USAGE ON SEQUENCE GEN_DESPES TO PUBLIC;
GRANT USAGE ON SEQUENCE GEN_DESCON TO PUBLIC;
GRANT USAGE ON SEQUENCE GEN_ORDPAG TO PUBLIC;
GRANT USAGE ON SEQUENCE GEN_CADLIC TO PUBLIC;

/* Structure level of the database: one row (the company context reads it, a missing row or
   table keeps it from starting). 15344 = multi-company structure, the level of this schema
   (every table that needs it carries DB). The program works with database number -1 anyway. */
INSERT INTO VERSAO (NROSCRIPT) VALUES (15344);

COMMIT;
