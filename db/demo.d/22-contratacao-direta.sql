/* 22-contratacao-direta.sql - direct contracting, price records, accessions and a public call
   of the demonstration, March 2022.

   Run after 21-contratacao-execucao.sql.
   - The fuel price record (procurement 9) is granted to the supplier-register body 13 for
     1,000 litres of its item.
   - Procurement 12: emergency works by direct contracting (slope containment in Vila Nova,
     one lote), opened on 7 March, with its budget, a price survey of two builders, the
     proposal of Construtora Serrana ratified on 11 March and published on 14 March, its
     commission president and a works entry.
   - Procurement 13: accession of 22 March to the asphalt-patching price record 004/2022 of
     the Município de Venda Nova do Imigrante, with its budget, president and works entry;
     its contract 0021/2022 with Construtora Serrana is signed on 1 April.
   - Procurement 14: public call to accredit food stores for the municipal food-basket
     benefit, edital on 2 March, proposals from 3 to 22 March, session on 23 March: two
     companies and a farmer accredited, one store impeded.

   None of them is homologated in March and the contract begins in April, so the monthly
   files stay as they were. A contracting run of "03 - MARÇO" then writes records into all
   thirteen files but Sancao.xml, which has no source.
*/
INSERT INTO CADLIC_CARONA_ENTIDADE (NUMLIC, CODIF) VALUES (9, 13);
INSERT INTO CADLIC_CARONA_ITEM (NUMLIC, ITEM, CADPRO, QTD, VALOR) VALUES (9, 1, '008.001.0001', 1000, 5.89);

-- 12: direct contracting of emergency works.
INSERT INTO CADLIC (NUMLIC, EMPRESA, CODTCE, NUMERO, ANO, PROCESSO, PROCESSO_ANO, PROCESSO_DATA, NATUREZATCE, TIPOOBJETOTCE, TIPOOBJETO_TCE, FORMAPARTICIPACAO, OBJETOLICTCE, ESPECIETCE_NRO, EXECUCAO_OBRA, JUSTIF_CONTRATACAO_TCEMG, PARECER, REGISTROPRECO, OBRA, CHAMADAPUB, CARONA, MICROEMPRESA, COMP, CODMOD, PRAZOEX, PRAZOEXTP, VALOR, DATAE, DTREAL, DTENC, DISCR, DISCR8, JUSTIFCONTRATACAOTCE) VALUES (12, 1, '2022.057E0200001.00012', '012/2022', 2022, '1203/2022', 2022, '02.03.2022', '03', '04', '002', '001', '001', 1, '01', '15', '15', 'N', 'S', 'N', 'N', 0, 2, 1, 90, 'D', 144000.00, '07.03.2022', '14.03.2022 08:00', '11.03.2022 17:00', 'Contenção emergencial da encosta da Rua B do bairro Vila Nova', 'INCC-DI', 'Deslizamento de encosta após as chuvas de março, com risco às casas vizinhas; situação de emergência declarada pelo Decreto nº 021/2022');
INSERT INTO CADLICITACAO (NUMLIC, NLICITACAO, PROCLIC) VALUES (12, 12, 3);
INSERT INTO CADOBRA (SEQUENCIAL, PROCLIC, CODBEM, QUANT, BEMPUBLICO_TCE, LOCALIZACAO, TIPO_TCE, ART_RRT_NUM) VALUES (3, 3, 'VN-ENC-01', 320, '77', 'Rua B do bairro Vila Nova - Conceição do Castelo/ES', '04', 'ES20220015678');
INSERT INTO CADLOTELIC (NUMLIC, LOTELIC, DESCR) VALUES (12, '00001', 'Lote único - muro de contenção em gabião');
INSERT INTO CADEST (CADPRO, DISC1, TIPOPRO_TCE) VALUES ('009.001.0001', 'Muro de contenção em gabião caixa, pedra de mão (m³)', '137');
INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, LOTELIC, QUAN1, VAMED1, VATOMED1, VATOMAX, PERC_BDI) VALUES (12, 1, '009.001.0001', '00001', 320, 450.0, 144000.00, 150000.00, 22.5);
INSERT INTO CADPRO_FICHA_PREVISTA (NUMLIC, FICHA, VALOR) VALUES (12, 7, 144000.00);
INSERT INTO CADORC (ID_CADORC, NUMLIC, REGISTROPRECO, DTORC) VALUES (3, 12, 'N', '08.03.2022 16:00:00');
INSERT INTO ICADORC (ID_CADORC, ITEM) VALUES (3, 1);
INSERT INTO ICADORC_FIC (ID_CADORC, ITEM, FICHA, VALOR) VALUES (3, 1, 7, 144000.00);
INSERT INTO FCADORC (ID_CADORC, CODIF, NOME) VALUES (3, 7, 'Construtora Ébano Engenharia Ltda');
INSERT INTO FCADORC (ID_CADORC, CODIF, NOME) VALUES (3, 8, 'Construtora Serrana Ltda');
INSERT INTO CADPRO_PROPOSTA (NUMLIC, SESSAO, CODIF, ITEM, ITEMP, LOTELIC, SUBEM, QUAN1, VAUN1, VATO1, PERC_BDI, LC123) VALUES (12, 1, 8, 1, 1, '00001', 1, 320, 442.0, 141440.00, 22.5, 0);
INSERT INTO PUBLICLIC (NUMLIC, EDITAL, TIPOPUBL, NOMPUBL, DTPUB) VALUES (12, 'S', 'Diário Oficial dos Municípios', 'DOM/ES - AMUNES', '14.03.2022 06:00');
INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS, NOME, CPF, CARGO) VALUES (12, 1, 'Wellington Luís Frisso', '693.714.825-91', 'Presidente');

-- 13: accession to another body's works price record, with its contract.
UPDATE DESFOR SET CODIGO_SAE = '062E0200001' WHERE CODIF = 29;
INSERT INTO CADLIC (NUMLIC, EMPRESA, CODTCE, CODTCE_CARONA_RP, NUMERO, ANO, PROCESSO, PROCESSO_ANO, PROCESSO_DATA, NATUREZATCE, TIPOOBJETOTCE, TIPOOBJETO_TCE, FORMAPARTICIPACAO, OBJETOLICTCE, ESPECIETCE, AUTORIZACAO_TCE, REGISTROPRECO, OBRA, CHAMADAPUB, CARONA, CODIF_ORGAO_CARONA, NOME_ORGAO_CARONA_RP, CONTROLE_ATA_ORGAO_CARONA, ANO_ORGAO_CARONA, DT_ATA_ORGAO_CARONA, COMP, CODMOD, PRAZOEX, PRAZOEXTP, VALOR, DATAE, DTREAL, DTPUB, DISCR, DISCR8, JUSTIFCONTRATACAOTCE) VALUES (13, 1, '2022.057E0200001.00013', '2022.062E0200001.00004', '013/2022', 2022, '1305/2022', 2022, '07.03.2022', '02', '04', '002', '001', '002', '07', '01', 'S', 'S', 'N', 'S', 29, 'Prefeitura Municipal de Venda Nova do Imigrante', '004/2022', 2022, '22.03.2022', 2, 2, 12, 'M', 55080.00, '16.03.2022', '22.03.2022 13:30', '24.03.2022 07:00', 'Adesão à ata de registro de preços de recuperação de pavimento asfáltico (tapa-buracos)', 'INCC-DI', 'Buracos nas ruas do Centro e do bairro Vila Verde após as chuvas de março');
INSERT INTO CADLICITACAO (NUMLIC, NLICITACAO, PROCLIC) VALUES (13, 13, 4);
INSERT INTO CADOBRA (SEQUENCIAL, PROCLIC, CODBEM, QUANT, BEMPUBLICO_TCE, LOCALIZACAO, PUB_LINK, TIPO_TCE, PERC_BDI) VALUES (4, 4, 'CT-ASF-01', 600, '77', 'Ruas do Centro e do bairro Vila Verde - Conceição do Castelo/ES', 'tapa_buracos_2022.kml', '01', 24.0);
INSERT INTO CADEST (CADPRO, DISC1, TIPOPRO_TCE) VALUES ('010.001.0001', 'Recuperação de pavimento asfáltico com CBUQ, tapa-buracos (m²)', '137');
INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, LOTELIC, QUAN1, VAMED1, VATOMED1, VATOMAX) VALUES (13, 1, '010.001.0001', NULL, 600, 91.8, 55080.00, 55080.00);
INSERT INTO CADPRO_FICHA_PREVISTA (NUMLIC, FICHA, VALOR) VALUES (13, 7, 55080.00);
INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS, NOME, CPF, CARGO) VALUES (13, 1, 'Wellington Luís Frisso', '693.714.825-91', 'Presidente');
INSERT INTO CONTRATOS (CODIGO, ANO, NUMLIC, EMPRESA, CODIF, DTASSI, VIGENI, VIGENF, VALCON, OBJETO, TIPOPRAZO_TCE, INSTRUMENTO, ASSUNTO) VALUES ('0021/2022', 2022, 13, 1, 8, '01.04.2022', '01.04.2022', '31.12.2022', 55080.00, 'Recuperação de pavimento asfáltico, por adesão à ata 004/2022 de Venda Nova do Imigrante', '01', '01', '01');
INSERT INTO CONTRATOS_PUBLICACOES (CONTRATO, TIPO, VEICPUB, DTPUB) VALUES ('0021/2022', 'A', 1, '04.04.2022');

-- 14: public call with accredited and impeded bidders.
INSERT INTO CADLIC (NUMLIC, EMPRESA, CODTCE, NUMERO, ANO, PROCESSO, PROCESSO_ANO, PROCESSO_DATA, NATUREZATCE, TIPOOBJETOTCE, REGISTROPRECO, OBRA, CHAMADAPUB, CARONA, COMP, CODMOD, PRAZOEX, PRAZOEXTP, VALOR, DATAE, DTPUB, DTREAL, HORREAL, "LOCAL", DECLARA_DOC_TCE, DTPROPOSTAINI, DTPROPOSTAFIM, DISCR, JUSTIFCONTRATACAOTCE, MOTIVO, ARQEDITAL) VALUES (14, 1, '2022.057E0200001.00014', '014/2022', 2022, '1402/2022', 2022, '18.02.2022', '17', '02', 'N', 'N', 'S', 'N', 2, 6, 12, 'M', 96000.00, '02.03.2022', '02.03.2022 07:30', '23.03.2022 09:00', '09:00', 'Sala de Licitações - Av. José Grillo, 301 - Centro - Conceição do Castelo/ES', 'S', '03.03.2022', '22.03.2022', 'Credenciamento de estabelecimentos para fornecimento de cestas básicas do benefício municipal', 'Famílias do cadastro social atendidas pelo benefício de cesta básica da Lei Municipal nº 1.812/2021', 'Art. 79, inciso I, da Lei nº 14.133/2021', 'edital_014_2022.pdf');
INSERT INTO CADLICITACAO (NUMLIC, NLICITACAO, PROCLIC) VALUES (14, 14, NULL);
INSERT INTO CADEST (CADPRO, DISC1, TIPOPRO_TCE) VALUES ('011.001.0001', 'Cesta básica de alimentos conforme anexo I do edital', '133');
INSERT INTO CADPROLIC (NUMLIC, ITEM, CADPRO, LOTELIC, QUAN1, VAMED1, VATOMED1, VATOMAX) VALUES (14, 1, '011.001.0001', NULL, 1200, 80.0, 96000.00, 96000.00);
INSERT INTO CADPRO_FICHA_PREVISTA (NUMLIC, FICHA, VALOR) VALUES (14, 3, 96000.00);
INSERT INTO CADORC (ID_CADORC, NUMLIC, REGISTROPRECO, DTORC) VALUES (4, 14, 'N', '24.02.2022 10:00:00');
INSERT INTO ICADORC (ID_CADORC, ITEM) VALUES (4, 1);
INSERT INTO ICADORC_FIC (ID_CADORC, ITEM, FICHA, VALOR) VALUES (4, 1, 3, 96000.00);
INSERT INTO FCADORC (ID_CADORC, CODIF, NOME) VALUES (4, 1, 'Comercial Alimentícia São Sebastião Ltda - ME');
INSERT INTO FCADORC (ID_CADORC, CODIF, NOME) VALUES (4, 4, 'Supermercado Econômico do Castelo Eireli');
INSERT INTO PUBLICLIC (NUMLIC, EDITAL, TIPOPUBL, NOMPUBL, DTPUB) VALUES (14, 'S', 'Diário Oficial dos Municípios', 'DOM/ES - AMUNES', '02.03.2022 06:00');
INSERT INTO LICITCOMISS (NUMLIC, CODCOMISS, NOME, CPF, CARGO) VALUES (14, 1, 'Wellington Luís Frisso', '693.714.825-91', 'Presidente');
INSERT INTO CADLIC_SESSAO (NUMLIC, SESSAO) VALUES (14, 1);
INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, TIPO_EMPRESA, IDENTIFIC, STATUS, USA_PREFERENCIA, DTCREDE) VALUES (14, 1, 1, 'ME', 'Participante', 'A', 'N', '23.03.2022');
INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, TIPO_EMPRESA, IDENTIFIC, STATUS, USA_PREFERENCIA, DTCREDE) VALUES (14, 1, 4, NULL, 'Participante', 'A', 'N', '23.03.2022');
INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, TIPO_EMPRESA, IDENTIFIC, STATUS, USA_PREFERENCIA, DTCREDE) VALUES (14, 1, 5, NULL, 'Participante', 'A', 'N', '23.03.2022');
INSERT INTO PROLICS (NUMLIC, SESSAO, CODIF, TIPO_EMPRESA, IDENTIFIC, STATUS, USA_PREFERENCIA, DTCREDE) VALUES (14, 1, 3, 'EPP', 'Participante', 'I', 'N', NULL);

COMMIT;
