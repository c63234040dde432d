/* 22-contratacao-direta.sql - accessions of the demonstration, March 2022.

   Run after 20-contratacao.sql. The fuel price record (procurement 9) is granted to the
   supplier-register body 13 for 1,000 litres of its item. */
INSERT INTO CADLIC_CARONA_ENTIDADE (NUMLIC, CODIF) VALUES (9, 13);
INSERT INTO CADLIC_CARONA_ITEM (NUMLIC, ITEM, CADPRO, QTD, VALOR) VALUES (9, 1, '008.001.0001', 1000, 5.89);
