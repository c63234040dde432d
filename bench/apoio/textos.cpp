/*
 * Draws the Portuguese texts and numbers of the benchmark data: people, companies, documents,
 * addresses, products, procurement objects and justifications. The generators take a Sorteio by
 * reference and pick entries from constant tables, some of which formatar and preencher complete
 * with drawn figures. A draw advances that shared state, so adding, dropping or moving one, or
 * changing a table's length, alters what the same seed yields from there on. The line of business
 * is an index, ramo, common to kRamos, kPesosRamos and kProdutos: sortearRamo picks it, and
 * nomeEmpresa, produto and objetoContratacao use it unchecked.
 */
#include "textos.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace bench {

namespace {

using Lista = std::vector<const char*>;

// um gives every position the same odds, so a text listed twice is twice as likely. A list drawn
// with um must not be empty: um asks entre for 0 to size - 1, and with size 0 the remainder would
// be taken by zero. This holds for all the lists below that go to um without a test.
const Lista kPrenomes{
    "Ana", "Maria", "José", "João", "Antônio", "Francisco", "Carlos", "Paulo", "Pedro", "Lucas", "Luiz", "Marcos",
    "Luís", "Gabriel", "Rafael", "Daniel", "Marcelo", "Bruno", "Eduardo", "Felipe", "Raimundo", "Rodrigo", "Manoel",
    "Mateus", "André", "Fernando", "Fábio", "Leonardo", "Gustavo", "Guilherme", "Leandro", "Tiago", "Anderson",
    "Ricardo", "Márcio", "Jorge", "Sebastião", "Alexandre", "Roberto", "Edson", "Diego", "Vitor", "Sérgio", "Cláudio",
    "Renato", "Wellington", "Adriano", "Gilberto", "Valdir", "Juliana", "Adriana", "Márcia", "Fernanda", "Patrícia",
    "Aline", "Sandra", "Camila", "Amanda", "Bruna", "Jéssica", "Letícia", "Júlia", "Luciana", "Vanessa", "Mariana",
    "Gabriela", "Vera", "Vitória", "Larissa", "Cláudia", "Beatriz", "Rita", "Luana", "Sônia", "Renata", "Eliane",
    "Josefa", "Simone", "Natália", "Cristina", "Débora", "Rosângela", "Tatiane", "Kelly", "Solange", "Lúcia",
    "Rosa", "Elaine", "Helena", "Luíza", "Heloísa", "Valéria", "Ivone", "Margarete", "Dirceu", "Olavo", "Ademir",
    "Ivanildo", "Genésio", "Waldemar", "Osvaldo", "Arlindo", "Hélio", "Nilton", "Délcio", "Zenaide", "Nilza"};
const Lista kSegundosNomes{"Paula", "Aparecida", "Carlos", "Cristina", "Eduardo", "Henrique", "Luiz", "Augusto",
                           "Helena", "Beatriz", "Antônio", "Vitória", "Fernanda", "Roberto", "Alberto", "Clara"};
const Lista kSobrenomes{
    "Silva", "Santos", "Oliveira", "Souza", "Rodrigues", "Ferreira", "Alves", "Pereira", "Lima", "Gomes", "Costa",
    "Ribeiro", "Martins", "Carvalho", "Almeida", "Lopes", "Soares", "Fernandes", "Vieira", "Barbosa", "Rocha",
    "Dias", "Nascimento", "Andrade", "Moreira", "Nunes", "Marques", "Machado", "Mendes", "Freitas", "Cardoso",
    "Ramos", "Gonçalves", "Santana", "Teixeira", "Araújo", "Pinto", "Correia", "Moraes", "Campos", "Rezende",
    "Frisso", "Sossai", "Caliman", "Bortolini", "Zanotti", "Venturim", "Falqueto", "Pagotto", "Merçon", "Schneider",
    "Krüger", "Stein", "Loureiro", "Coutinho", "Bragatto", "Zanoni", "Tonini", "Dalla Bernardina", "Perim",
    "Guimarães", "Pimentel", "Scardua", "Casagrande", "Bissoli", "Lorenzoni", "Vervloet", "Entringer", "Holz",
    "Potratz", "Rasseli", "Sarnaglia", "Zambon", "Piumbini", "Nogueira", "Assunção", "Brandão", "Castro",
    "Pacheco", "Monteiro", "Bastos", "Siqueira", "Tavares", "Xavier", "Batista", "Borges", "Miranda", "Azevedo",
    "Fontana", "Meneghel", "Cypriano", "Bergamini", "Favarato", "Lyrio", "Pessotti", "Rangel", "Valadão"};
// Repeats are weights: four of the seven entries are a plain blank, so 4/7 of the surnames follow
// directly and each particle has 1/7. The blanks on both sides belong to the entry, since
// nomePessoa appends the surname with no separator of its own.
const Lista kLigacoes{" de ", " da ", " dos ", " ", " ", " ", " "};

// Repeats set the shares among twelve entries: Rua 4/12, Avenida 2/12 and the other six 1/12 each.
// Dropping what looks like a duplicate would change the mix of addresses.
const Lista kTiposLogradouro{"Rua", "Rua", "Rua", "Rua", "Avenida", "Avenida", "Travessa", "Rodovia", "Alameda",
                             "Estrada", "Praça", "Ladeira"};
// Each title ends in a blank because logradouro puts a person's name straight after it; without
// the blank the two would run together.
const Lista kTitulos{"", "", "", "", "Coronel ", "Doutor ", "Professor ", "Professora ", "Presidente ",
                     "Governador ", "Padre ", "Dom ", "Marechal ", "Capitão ", "Vereador ", "Prefeito "};
const Lista kNomesLogradouro{
    "Sete de Setembro", "Quinze de Novembro", "Vinte e Três de Maio", "Jerônimo Monteiro", "Getúlio Vargas",
    "Nossa Senhora da Penha", "Nossa Senhora dos Navegantes", "Espírito Santo", "Vitória", "São Paulo",
    "Minas Gerais", "Bahia", "Rio Branco", "Santos Dumont", "Tiradentes", "Duque de Caxias", "Princesa Isabel",
    "das Palmeiras", "dos Ipês", "das Acácias", "das Orquídeas", "dos Bem-te-vis", "do Contorno", "Beira Mar",
    "Norte Sul", "Central", "Brasil", "Carlos Lindenberg", "Jones dos Santos Neves", "Fernando Ferrari",
    "Adalberto Simão Nader", "Champagnat", "Lindenberg", "Expedito Garcia", "Mestre Álvaro", "Talma Rodrigues Ribeiro",
    "Eldes Scherrer Souza", "Civit", "Primeiro de Maio", "Treze de Maio", "Leopoldina", "Anchieta",
    "Desembargador Alfredo Cabral", "Ministro Salgado Filho", "Marechal Floriano", "Santa Leopoldina"};
const Lista kBairros{
    "Centro", "Centro", "Centro", "Jardim Camburi", "Laranjeiras", "Praia da Costa", "Itapuã", "Jardim da Penha",
    "Vila Nova", "São Pedro", "Santa Lúcia", "Maruípe", "Goiabeiras", "Bela Vista", "Santo Antônio",
    "Novo Horizonte", "Jardim América", "Campo Grande", "Itacibá", "Glória", "Cobilândia", "Parque Residencial Laranjeiras",
    "Morada de Laranjeiras", "Barcelona", "Feu Rosa", "Jacaraípe", "Nova Almeida", "Carapina", "Serra Dourada",
    "Jardim Limoeiro", "Civit II", "Eldorado", "Planalto Serrano", "Vila Velha Centro", "Coqueiral de Itaparica",
    "Ibes", "Aribiri", "Cidade Continental", "Rosário de Fátima", "Porto Canoa", "André Carloni", "Boa Vista",
    "São Diogo", "Colina de Laranjeiras", "Distrito Industrial", "Valparaíso", "Bairro de Fátima", "Manguinhos"};
const Lista kComplementos{"Sala 204", "Sala 1", "Loja 3", "Loja A", "Galpão 2", "Bloco B, Apto 302", "Apto 101",
                          "Casa 2", "Quadra 4, Lote 12", "Km 263", "Térreo", "2º andar", "Fundos", "Box 15",
                          "Ed. Vitória Center, sala 1208"};

// The order is a contract. cidade draws from positions 0 to 5 for its favoured group and
// orgaoPublico from 0 to 22, which are exactly the ES entries, Serra through Castelo. A new ES
// town placed after Castelo needs the 22 raised; one inserted among the first six pushes Guarapari
// out of the favoured range.
const std::vector<Cidade> kCidades{
    {"Serra", "ES", 3205002}, {"Vitória", "ES", 3205309}, {"Vila Velha", "ES", 3205200},
    {"Cariacica", "ES", 3201308}, {"Viana", "ES", 3205101}, {"Guarapari", "ES", 3202405},
    {"Cachoeiro de Itapemirim", "ES", 3201209}, {"Linhares", "ES", 3203205}, {"São Mateus", "ES", 3204906},
    {"Colatina", "ES", 3201506}, {"Aracruz", "ES", 3200607}, {"Fundão", "ES", 3202207},
    {"Domingos Martins", "ES", 3201902}, {"Venda Nova do Imigrante", "ES", 3205069},
    {"Santa Teresa", "ES", 3204609}, {"Nova Venécia", "ES", 3203908}, {"Barra de São Francisco", "ES", 3200904},
    {"Santa Maria de Jetibá", "ES", 3204559}, {"Marataízes", "ES", 3203346}, {"Anchieta", "ES", 3200409},
    {"Conceição do Castelo", "ES", 3201704}, {"Afonso Cláudio", "ES", 3200102}, {"Castelo", "ES", 3201407},
    {"Belo Horizonte", "MG", 3106200}, {"Governador Valadares", "MG", 3127701}, {"Rio de Janeiro", "RJ", 3304557},
    {"Campos dos Goytacazes", "RJ", 3301009}, {"São Paulo", "SP", 3550308}, {"Campinas", "SP", 3509502},
    {"Salvador", "BA", 2927408}, {"Teixeira de Freitas", "BA", 2931350}, {"Curitiba", "PR", 4106902}};

// A position here is the ramo passed to the other functions, so kPesosRamos and kProdutos must
// keep the same order and the same twelve lines. The first text goes into company names; the
// second follows openings such as "Aquisição de " in objetoContratacao, so it starts in lower case
// and without an article. The nature selects the requirement list and code format in produto and
// the opening of the object.
const std::vector<Ramo> kRamos{
    {"Papelaria e Material de Escritório", "materiais de expediente", Natureza::Compra},
    {"Distribuidora de Medicamentos", "medicamentos da farmácia básica e da rede de urgência", Natureza::Compra},
    {"Produtos Médico-Hospitalares", "material médico-hospitalar e odontológico", Natureza::Compra},
    {"Comércio de Gêneros Alimentícios", "gêneros alimentícios para a merenda escolar e os abrigos", Natureza::Compra},
    {"Produtos de Limpeza e Higiene", "material de limpeza, higiene e descartáveis", Natureza::Compra},
    {"Combustíveis e Lubrificantes", "combustíveis e lubrificantes para a frota municipal", Natureza::Compra},
    {"Auto Peças e Pneus", "peças, pneus e acessórios para os veículos e máquinas da frota", Natureza::Compra},
    {"Materiais de Construção", "materiais de construção, elétricos e hidráulicos", Natureza::Compra},
    {"Informática e Móveis para Escritório", "equipamentos de informática, eletroeletrônicos e mobiliário",
     Natureza::Compra},
    {"Confecções e Material Escolar", "uniformes e kits de material escolar para a rede municipal de ensino",
     Natureza::Compra},
    {"Serviços e Locações", "serviços continuados de apoio administrativo, transporte e manutenção",
     Natureza::Servico},
    {"Construtora e Engenharia", "obras e serviços de engenharia", Natureza::Obra}};

// Weights of the lines among the month's procurements.
constexpr std::array<int, 12> kPesosRamos{9, 10, 9, 9, 8, 3, 7, 7, 8, 5, 15, 10};

// Template from which produto composes an item: the name, then one choice from a, then perhaps one
// from b. Either list may be empty and is then skipped. Prices are in reais and must be above
// zero, because escala takes the logarithm of both. unidade is a code copied to the product
// without being checked.
struct Base {
    const char* nome;
    int unidade;
    double precoMin, precoMax;
    Lista a, b;
};

// Indexed by ramo: the outer list follows kRamos, so a list moved or inserted here would give
// companies the products of another line. None of the inner lists may be empty, as produto draws
// from them without a test. Low prices still come out as whole cents: Captopril, from 0.02 to 0.2,
// gives 2 to 20.
const std::vector<std::vector<Base>> kProdutos{
    // 0 papelaria
    {{"Papel sulfite A4", 111, 18, 32, {"75 g/m²", "90 g/m²", "reciclado 75 g/m²"}, {"resma com 500 folhas", "branco", "alcalino"}},
     {"Caneta esferográfica", 17, 18, 60, {"azul", "preta", "vermelha"}, {"ponta média 1,0 mm", "ponta fina 0,7 mm", "caixa com 50 unidades"}},
     {"Lápis preto nº 2", 17, 9, 35, {"sextavado", "redondo"}, {"caixa com 72 unidades", "caixa com 144 unidades"}},
     {"Pasta suspensa marmorizada", 131, 1.2, 3.5, {"com grampo trilho plástico", "com haste metálica"}, {"cor parda", "cor verde"}},
     {"Envelope", 131, 0.1, 1.8, {"pardo 240 x 340 mm", "branco 114 x 229 mm", "kraft 176 x 250 mm", "ofício com janela"}, {"80 g/m²", "90 g/m²"}},
     {"Grampeador de mesa", 131, 14, 95, {"para 25 folhas", "para 100 folhas", "tipo alicate"}, {"metal cromado", "grampo 26/6"}},
     {"Fita adesiva", 112, 1.5, 12, {"transparente 45 mm x 45 m", "crepe 19 mm x 50 m", "dupla face 12 mm x 30 m"}, {}},
     {"Caderno universitário", 131, 6, 22, {"96 folhas", "200 folhas, 10 matérias", "brochura 48 folhas"}, {"capa dura", "espiral"}},
     {"Toner para impressora laser", 20, 80, 650, {"compatível HP CF258A", "compatível Brother TN-1060", "original Samsung MLT-D111S", "compatível Lexmark 50F4H00"}, {"rendimento 3.000 páginas", "rendimento 10.000 páginas"}},
     {"Cola branca líquida", 46, 1.8, 14, {"90 g", "500 g", "1 kg"}, {"lavável, atóxica"}},
     {"Etiqueta autoadesiva", 84, 12, 75, {"A4 com 14 etiquetas", "carta com 30 etiquetas", "para envelope 99,0 x 38,1 mm"}, {"caixa com 100 folhas"}}},
    // 1 medicamentos
    {{"Dipirona sódica", 2, 0.35, 2.9, {"500 mg/ml solução injetável ampola 2 ml", "500 mg comprimido", "500 mg/ml solução oral frasco 10 ml"}, {}},
     {"Paracetamol", 27, 0.04, 0.4, {"500 mg comprimido", "750 mg comprimido", "200 mg/ml solução oral gotas frasco 15 ml"}, {}},
     {"Amoxicilina", 18, 0.12, 0.9, {"500 mg cápsula", "250 mg/5 ml pó para suspensão oral frasco 150 ml", "875 mg + clavulanato 125 mg comprimido"}, {}},
     {"Losartana potássica", 27, 0.03, 0.3, {"50 mg comprimido revestido", "25 mg comprimido"}, {}},
     {"Omeprazol", 18, 0.05, 0.45, {"20 mg cápsula", "40 mg pó liofilizado para solução injetável frasco-ampola"}, {}},
     {"Cloridrato de metformina", 27, 0.04, 0.35, {"850 mg comprimido", "500 mg comprimido de liberação prolongada"}, {}},
     {"Soro fisiológico cloreto de sódio 0,9%", 46, 2.8, 9.5, {"bolsa 250 ml", "bolsa 500 ml", "frasco 1.000 ml", "ampola 10 ml"}, {"sistema fechado"}},
     {"Insulina humana NPH", 48, 18, 42, {"100 UI/ml frasco 10 ml", "100 UI/ml refil 3 ml"}, {}},
     {"Ceftriaxona sódica", 48, 3.2, 16, {"1 g pó para solução injetável", "500 mg pó para solução injetável IM"}, {}},
     {"Sinvastatina", 27, 0.04, 0.38, {"20 mg comprimido", "40 mg comprimido"}, {}},
     {"Captopril", 27, 0.02, 0.2, {"25 mg comprimido", "50 mg comprimido"}, {}},
     {"Ibuprofeno", 27, 0.05, 0.6, {"600 mg comprimido revestido", "50 mg/ml suspensão oral gotas frasco 30 ml"}, {}}},
    // 2 médico-hospitalar
    {{"Luva de procedimento", 17, 18, 75, {"em látex", "nitrílica sem pó", "em vinil"}, {"tamanho P, caixa com 100 unidades", "tamanho M, caixa com 100 unidades", "tamanho G, caixa com 100 unidades"}},
     {"Seringa descartável", 131, 0.18, 1.6, {"3 ml sem agulha", "5 ml com agulha 25 x 7", "10 ml bico Luer Lock", "20 ml bico Luer slip"}, {"estéril, embalagem individual"}},
     {"Agulha hipodérmica descartável", 131, 0.08, 0.6, {"25 x 7", "30 x 8", "40 x 12", "13 x 4,5"}, {"caixa com 100 unidades"}},
     {"Gaze hidrófila", 84, 2.5, 18, {"7,5 x 7,5 cm 13 fios", "tipo queijo 91 cm x 91 m"}, {"estéril, pacote com 10 unidades", "não estéril, pacote com 500 unidades"}},
     {"Atadura de crepom", 131, 0.45, 2.8, {"10 cm x 1,8 m", "15 cm x 1,8 m", "20 cm x 1,8 m"}, {"13 fios"}},
     {"Máscara cirúrgica descartável", 17, 8, 45, {"tripla camada com elástico", "com clipe nasal"}, {"caixa com 50 unidades"}},
     {"Cateter intravenoso periférico", 131, 0.9, 4.5, {"nº 18G", "nº 20G", "nº 22G", "nº 24G"}, {"com dispositivo de segurança"}},
     {"Esparadrapo impermeável", 112, 3, 15, {"10 cm x 4,5 m", "5 cm x 4,5 m"}, {"cor branca"}},
     {"Álcool etílico 70%", 71, 6, 18, {"líquido", "gel"}, {"frasco 1.000 ml", "galão 5 litros"}},
     {"Resina composta fotopolimerizável", 130, 28, 95, {"cor A2", "cor A3", "cor B2"}, {"seringa 4 g"}},
     {"Equipo macrogotas", 131, 1.2, 4.8, {"com injetor lateral", "fotossensível"}, {"estéril"}}},
    // 3 alimentos
    {{"Arroz branco tipo 1", 99, 3.8, 7.5, {"polido, longo fino", "parboilizado"}, {"pacote 5 kg", "pacote 1 kg"}},
     {"Feijão tipo 1", 99, 5.5, 11, {"preto", "carioca", "vermelho"}, {"pacote 1 kg", "safra nova"}},
     {"Açúcar cristal", 99, 3.2, 6.5, {"pacote 2 kg", "pacote 5 kg"}, {}},
     {"Óleo de soja refinado", 50, 6.5, 12, {"garrafa PET 900 ml"}, {}},
     {"Leite integral UHT", 71, 3.9, 7.2, {"embalagem cartonada 1 litro"}, {"caixa com 12 unidades"}},
     {"Café torrado e moído", 84, 9, 28, {"pacote 500 g", "embalagem a vácuo 250 g"}, {"selo de pureza ABIC"}},
     {"Macarrão", 84, 2.8, 6.5, {"espaguete nº 8", "parafuso com ovos", "ave-maria sêmola"}, {"pacote 500 g"}},
     {"Carne bovina", 99, 28, 48, {"moída de segunda", "acém em cubos", "patinho em bife"}, {"congelada, embalagem de 1 kg"}},
     {"Filé de peito de frango", 99, 14, 26, {"congelado, sem osso", "resfriado, em cubos"}, {"embalagem de 1 kg"}},
     {"Banana prata", 99, 2.5, 6, {"de primeira", "climatizada"}, {}},
     {"Tomate", 99, 3.5, 9, {"salada extra", "italiano"}, {"graúdo"}},
     {"Biscoito", 84, 2.5, 7, {"cream cracker", "maisena", "rosquinha de coco"}, {"pacote 400 g", "pacote 200 g"}}},
    // 4 limpeza
    {{"Detergente líquido neutro", 46, 1.8, 5.5, {"frasco 500 ml", "galão 5 litros"}, {"biodegradável"}},
     {"Água sanitária", 71, 2.5, 9, {"frasco 1 litro", "galão 5 litros"}, {"teor de cloro ativo 2,0 a 2,5%"}},
     {"Desinfetante", 71, 3, 16, {"eucalipto", "lavanda", "pinho"}, {"frasco 2 litros", "galão 5 litros"}},
     {"Papel higiênico folha dupla", 84, 9, 28, {"rolo 30 m", "rolo 300 m, cor branca"}, {"pacote com 12 rolos", "fardo com 8 rolos"}},
     {"Papel toalha interfolhado", 84, 8, 25, {"2 dobras 23 x 21 cm", "3 dobras"}, {"pacote com 1.000 folhas"}},
     {"Saco para lixo", 84, 7, 38, {"100 litros preto", "50 litros azul", "200 litros reforçado", "15 litros branco infectante"}, {"pacote com 100 unidades"}},
     {"Vassoura", 131, 6, 28, {"de pelo 40 cm", "de piaçava", "de nylon com cabo"}, {"cabo de madeira 1,20 m"}},
     {"Sabão em pó", 17, 6, 22, {"caixa 1 kg", "caixa 500 g"}, {}},
     {"Copo descartável", 84, 3, 9, {"200 ml", "50 ml para café", "300 ml"}, {"pacote com 100 unidades"}}},
    // 5 combustíveis
    {{"Gasolina comum", 71, 5.4, 7.3, {"tipo C"}, {"entrega em bomba de posto credenciado"}},
     {"Óleo diesel S10", 71, 5.6, 7.5, {"rodoviário"}, {"entrega em bomba de posto credenciado", "fornecimento em tanque da garagem municipal"}},
     {"Etanol hidratado", 71, 3.9, 5.6, {"combustível"}, {}},
     {"Óleo lubrificante para motor", 71, 18, 45, {"15W40 API CI-4", "5W30 sintético", "SAE 40"}, {"balde 20 litros", "frasco 1 litro"}},
     {"Graxa", 99, 22, 48, {"de lítio NLGI 2", "para chassi"}, {"balde 20 kg"}},
     {"Arla 32", 71, 2.8, 4.9, {"agente redutor líquido automotivo"}, {"balde 20 litros", "a granel"}}},
    // 6 auto peças
    {{"Pneu", 131, 380, 3200, {"175/70 R14", "205/55 R16", "275/80 R22.5 radial", "1000 x 20 borrachudo", "12.5/80-18 para retroescavadeira"}, {"novo, com certificação Inmetro"}},
     {"Filtro de óleo do motor", 131, 18, 120, {"para Fiat Strada", "para ônibus Mercedes-Benz OF-1519", "para retroescavadeira JCB 3C", "para caminhão VW 24.280"}, {}},
     {"Pastilha de freio dianteira", 63, 65, 420, {"para VW Gol", "para Renault Master", "para Toyota Hilux", "para Fiat Ducato"}, {"jogo com 4 peças"}},
     {"Bateria automotiva", 131, 320, 1150, {"60 Ah", "100 Ah", "150 Ah selada"}, {"12 V, garantia de 12 meses"}},
     {"Lâmpada automotiva", 131, 8, 65, {"H4 12 V 60/55 W", "H7 24 V 70 W", "LED farol baixo"}, {}},
     {"Correia dentada", 131, 45, 260, {"para motor Fire 1.0", "para motor Cummins ISF 2.8"}, {}},
     {"Amortecedor traseiro", 131, 180, 780, {"para Chevrolet S10", "para micro-ônibus Volare"}, {}}},
    // 7 construção
    {{"Cimento Portland CP II-E-32", 114, 28, 42, {"saco 50 kg", "saco 25 kg"}, {}},
     {"Areia média lavada", 75, 80, 160, {"posta na obra", "retirada no depósito"}, {}},
     {"Brita", 75, 95, 180, {"nº 0", "nº 1", "nº 2"}, {"posta na obra"}},
     {"Bloco cerâmico", 78, 650, 1400, {"8 furos 9 x 19 x 19 cm", "6 furos 9 x 14 x 24 cm"}, {}},
     {"Vergalhão de aço CA-50", 7, 22, 95, {"6,3 mm", "8,0 mm", "10,0 mm", "12,5 mm"}, {"barra de 12 m"}},
     {"Tubo de PVC", 7, 18, 190, {"esgoto 100 mm", "soldável 25 mm", "soldável 50 mm", "esgoto 150 mm"}, {"barra de 6 m"}},
     {"Tinta acrílica", 49, 45, 390, {"fosca branco neve", "semibrilho cinza", "piso vermelho óxido"}, {"lata 18 litros", "galão 3,6 litros"}},
     {"Fio de cobre flexível", 112, 90, 680, {"2,5 mm²", "4,0 mm²", "6,0 mm²", "10,0 mm²"}, {"750 V, rolo 100 m"}},
     {"Luminária LED para iluminação pública", 131, 320, 1650, {"60 W", "100 W", "150 W"}, {"IP66, 5.000 K, com relé fotoelétrico"}},
     {"Disjuntor termomagnético", 131, 9, 180, {"monopolar 20 A", "bipolar 40 A", "tripolar 63 A"}, {"curva C"}}},
    // 8 informática e mobiliário
    {{"Computador desktop", 131, 2900, 6200, {"processador Core i5 12ª geração, 8 GB de RAM, SSD 256 GB", "processador Ryzen 5, 16 GB de RAM, SSD 512 GB"}, {"monitor 23,8 pol., teclado e mouse", "garantia on-site de 36 meses"}},
     {"Notebook", 131, 3200, 7800, {"tela 15,6 pol., Core i5, 8 GB, SSD 256 GB", "tela 14 pol., Core i7, 16 GB, SSD 512 GB"}, {"Windows 11 Pro"}},
     {"Impressora multifuncional laser", 131, 1200, 5200, {"monocromática 40 ppm", "colorida 28 ppm"}, {"duplex, rede e Wi-Fi"}},
     {"Cadeira giratória", 131, 380, 1450, {"com braços reguláveis", "espaldar alto, tipo presidente", "sem braços, tipo secretária"}, {"NR-17, cor preta"}},
     {"Mesa para escritório", 131, 420, 1900, {"em L 1,40 x 1,40 m", "reta 1,20 x 0,60 m", "de reunião oval 2,00 m"}, {"tampo em MDP 25 mm, cor carvalho"}},
     {"Armário de aço", 131, 650, 1800, {"2 portas com 4 prateleiras", "vestiário 16 portas"}, {"chapa 24, pintura epóxi"}},
     {"Ar-condicionado split", 131, 1800, 6200, {"9.000 BTU/h", "12.000 BTU/h", "18.000 BTU/h inverter", "24.000 BTU/h inverter"}, {"220 V, classe A, com instalação"}},
     {"Bebedouro industrial", 131, 780, 2400, {"inox 50 litros", "de pressão coluna dupla"}, {"220 V"}},
     {"Nobreak", 131, 480, 2900, {"1.200 VA", "3.000 VA senoidal"}, {"bivolt"}},
     {"Switch gerenciável", 131, 780, 4800, {"24 portas gigabit", "48 portas gigabit com 4 SFP"}, {}}},
    // 9 uniformes e material escolar
    {{"Camisa de malha PV", 131, 14, 38, {"manga curta com logotipo da rede municipal", "manga longa com proteção UV"}, {"tamanho 4", "tamanho 8", "tamanho 12", "tamanho P", "tamanho M", "tamanho G"}},
     {"Bermuda em helanca", 131, 16, 39, {"cor azul-marinho", "com elástico e cordão"}, {"tamanho 6", "tamanho 10", "tamanho 14", "tamanho M"}},
     {"Tênis escolar", 80, 45, 120, {"em lona com solado de borracha", "em material sintético com velcro"}, {"numeração 28 a 43"}},
     {"Kit de material escolar", 64, 28, 140, {"educação infantil", "ensino fundamental I", "ensino fundamental II"}, {"conforme anexo do termo de referência"}},
     {"Mochila escolar", 131, 35, 120, {"em poliéster 600", "com rodinhas"}, {"bordada com o brasão do município"}},
     {"Jaleco em brim", 131, 45, 110, {"manga longa, cor branca", "manga curta, cor azul"}, {"tamanho P", "tamanho M", "tamanho G", "tamanho GG"}}},
    // 10 serviços
    {{"Serviço de limpeza, conservação e higienização predial", 73, 18000, 280000, {"com fornecimento de material e equipamentos", "em unidades de saúde"}, {"conforme termo de referência"}},
     {"Locação de veículo", 73, 3800, 14000, {"tipo hatch 1.0 com motorista", "tipo pick-up 4x4 cabine dupla sem motorista", "tipo van 16 lugares com motorista"}, {"quilometragem livre"}},
     {"Serviço de transporte escolar", 103, 3.2, 9.8, {"rota rural com ônibus de 44 lugares", "rota urbana com micro-ônibus de 28 lugares"}, {"conforme itinerário do anexo"}},
     {"Manutenção preventiva e corretiva de ar-condicionado", 56, 85, 240, {"com fornecimento de peças", "sem fornecimento de peças"}, {}},
     {"Fornecimento de refeições", 131, 12, 32, {"tipo marmitex 750 g", "tipo self-service por quilo", "lanche individual"}, {"entrega nas unidades"}},
     {"Vigilância patrimonial armada", 97, 9800, 19500, {"12 horas diurnas", "12 horas noturnas", "24 horas"}, {"posto de segunda a domingo"}},
     {"Coleta e destinação de resíduos de serviços de saúde", 99, 4.5, 14, {"grupos A, B e E"}, {"com emissão de manifesto"}},
     {"Locação de máquina", 59, 140, 480, {"retroescavadeira com operador", "motoniveladora com operador", "caminhão basculante 14 m³ com motorista"}, {"combustível por conta da contratada"}},
     {"Serviço de publicação de atos oficiais", 23, 12, 48, {"em jornal de grande circulação", "no Diário Oficial do Estado"}, {"por centímetro por coluna"}},
     {"Licença de uso de sistema de gestão", 73, 8000, 65000, {"de saúde pública com prontuário eletrônico", "tributário e de nota fiscal eletrônica"}, {"com suporte e hospedagem"}}},
    // 11 obras
    {{"Escavação mecânica de vala", 75, 8, 38, {"em material de 1ª categoria", "em material de 2ª categoria"}, {"profundidade até 1,5 m", "profundidade de 1,5 a 3,0 m"}},
     {"Concreto usinado bombeado", 75, 420, 780, {"fck 25 MPa", "fck 30 MPa", "fck 20 MPa"}, {"incluindo lançamento e adensamento"}},
     {"Armação de aço CA-50", 99, 9, 18, {"diâmetro de 6,3 a 12,5 mm", "diâmetro de 16 a 25 mm"}, {"corte, dobra e montagem"}},
     {"Alvenaria de vedação com bloco cerâmico", 77, 55, 120, {"9 x 19 x 19 cm, espessura 9 cm", "14 x 19 x 29 cm, espessura 14 cm"}, {"argamassa 1:2:8"}},
     {"Pavimentação em bloquete de concreto", 77, 65, 140, {"espessura 8 cm, 35 MPa", "espessura 10 cm, 35 MPa, tráfego pesado"}, {"assentado sobre colchão de areia"}},
     {"Meio-fio de concreto pré-moldado", 76, 38, 85, {"15 x 13 x 30 cm", "12 x 15 x 30 x 100 cm"}, {"rejuntado"}},
     {"Tubo de concreto armado para drenagem", 76, 160, 820, {"DN 400 mm", "DN 600 mm", "DN 800 mm", "DN 1.000 mm"}, {"classe PA-1, assentamento incluso"}},
     {"Reboco de argamassa", 77, 22, 48, {"traço 1:2:8, espessura 2 cm", "paulista, espessura 2,5 cm"}, {}},
     {"Pintura acrílica em paredes", 77, 14, 38, {"duas demãos", "três demãos com selador"}, {}},
     {"Regularização e compactação de subleito", 77, 2.5, 9, {"até 20 cm de espessura", "com 100% do Proctor normal"}, {}},
     {"Boca de lobo em alvenaria", 131, 1200, 3800, {"simples com grelha de concreto", "dupla com grelha de ferro fundido"}, {}},
     {"Instalação de canteiro de obras", 139, 18000, 95000, {"com barracão, sanitários e placa da obra"}, {}}}};

// Bare names, because the texts around them lead into the name, as "Secretaria Municipal de "
// does. Saúde and Educação stand twice among the eighteen entries, so each gets 1/9 of the draws
// and the others 1/18. The %s of the sentences and requirements is filled from here too.
const Lista kSecretarias{"Saúde", "Saúde", "Educação", "Educação", "Obras e Serviços Urbanos", "Administração",
                         "Assistência Social", "Meio Ambiente", "Fazenda", "Cultura e Turismo", "Esportes e Lazer",
                         "Agricultura", "Defesa Social", "Desenvolvimento Econômico", "Mobilidade e Trânsito",
                         "Planejamento e Orçamento", "Gestão e Recursos Humanos", "Habitação"};

// Sentences for justificativa, expanded by formatar and not by printf: %d becomes a drawn number,
// %s a department and %% a percent sign. A lone % is copied as well, which the sentence with "%d%
// do gasto" relies on; printf would read its "% d" as another conversion and look for a second
// argument.
const Lista kFrases{
    "A contratação se faz necessária para garantir a continuidade dos serviços prestados à população.",
    "O estoque atual é suficiente para apenas %d dias de consumo, conforme relatório do almoxarifado central.",
    "Os quantitativos foram estimados com base no consumo médio dos últimos %d meses, acrescido de margem de segurança.",
    "A demanda foi consolidada a partir dos pedidos das unidades de %s.",
    "O contrato anterior se encerra em %d dias e não admite nova prorrogação.",
    "Não há servidores no quadro efetivo em número suficiente para a execução direta dos serviços.",
    "A aquisição atende ao plano anual de contratações aprovado para o exercício.",
    "O parcelamento do objeto em itens amplia a competitividade e permite a participação de microempresas.",
    "A solução escolhida apresentou o menor custo total entre as alternativas do estudo técnico preliminar.",
    "A pesquisa de preços reuniu %d cotações de fornecedores e preços de contratos de outros órgãos públicos.",
    "O atendimento da rede municipal cresceu %d%% no último ano, segundo o relatório da secretaria.",
    "A falta do material compromete o atendimento nas unidades de %s.",
    "Os equipamentos atuais têm mais de %d anos de uso e custo de manutenção superior ao de substituição.",
    "A medida cumpre determinação do Ministério Público em termo de ajustamento de conduta.",
    "As especificações seguem o padrão técnico adotado pela secretaria e dispensam marca.",
    "A execução será acompanhada pelo fiscal designado, com medições mensais e relatório fotográfico.",
    "O serviço é essencial e de natureza continuada, sem interrupção possível.",
    "Há dotação orçamentária suficiente na ação %d, conforme declaração da contabilidade.",
    "O registro de preços permite adquirir conforme a necessidade, sem formação de estoque.",
    "A obra atende reivindicação antiga dos moradores do bairro, registrada no orçamento participativo.",
    "Foram consultadas %d empresas do ramo, das quais apenas três apresentaram proposta válida.",
    "O valor estimado corresponde a %d% do gasto do exercício anterior com o mesmo objeto.",
    "A Controladoria Geral do Município recomendou a centralização das compras no processo nº %d.",
    "O laudo técnico nº %d da Defesa Civil aponta risco iminente à população do entorno.",
    "A entrega deverá ocorrer no almoxarifado central, em até %d dias após a emissão da ordem de fornecimento.",
    "Os itens foram agrupados em lotes por afinidade, para ganho de escala sem restringir a competição.",
    "A escolha do pregão eletrônico amplia a disputa e reduz o custo de participação dos licitantes.",
    "A despesa está prevista no Plano Plurianual, programa %d, e na Lei Orçamentária Anual.",
    "O Conselho Municipal de %s aprovou a aplicação dos recursos na reunião ordinária nº %d.",
    "O convênio nº %d/2021 com o Governo do Estado financia parte do objeto.",
    "As unidades de %s atendem hoje %d pessoas por mês e registram falta recorrente do material.",
    "A última licitação do objeto foi deserta, o que exige a revisão dos preços de referência.",
    "O município recebeu %d novos alunos na rede, o que aumentou o consumo previsto.",
    "Há recomendação do Tribunal de Contas para a substituição gradual dos equipamentos obsoletos.",
    "A frota municipal conta com %d veículos e máquinas em operação diária.",
    "O serviço será prestado nas dependências da Secretaria de %s, em horário comercial.",
    "Fica vedada a subcontratação do objeto principal, admitida apenas para serviços acessórios.",
    "O prazo de vigência acompanha o cronograma físico-financeiro aprovado pela fiscalização.",
    "Não foram identificadas atas de registro de preços vigentes que atendam à demanda."};

// This list and the next three are returned exactly as written, with no pass through formatar. The
// % in "25%" needs no doubling, and a %d added here would stay in the data as those two
// characters.
const Lista kMotivosAditamento{
    "Prorrogação do prazo de vigência por mais doze meses, mantidas as condições contratadas.",
    "Acréscimo de quantitativos dentro do limite legal de 25% do valor inicial atualizado.",
    "Reajuste anual dos preços pelo índice previsto no contrato.",
    "Supressão de itens não mais necessários à administração.",
    "Reequilíbrio econômico-financeiro em razão da alta extraordinária dos insumos.",
    "Alteração do cronograma físico-financeiro em razão das chuvas do período.",
    "Inclusão de serviços não previstos na planilha original, constatados durante a execução."};
const Lista kMotivosAnulacao{"Anulada por vício no termo de referência, que exigia marca sem justificativa técnica.",
                             "Revogada por falta de recursos orçamentários após o contingenciamento do exercício.",
                             "Revogada por interesse público: a demanda passou a ser atendida por convênio com o Estado.",
                             "Anulada por irregularidade na publicação do aviso de licitação.",
                             "Revogada em razão da alteração substancial do projeto básico."};
const Lista kMotivosSuspensao{"Suspensão por determinação do Tribunal de Contas em representação de licitante.",
                              "Atraso na entrega de equipamento pelo fabricante.",
                              "Interrupção das obras no período chuvoso, conforme parecer da fiscalização.",
                              "Suspensão a pedido da secretaria para revisão do projeto."};
const Lista kCargos{"Agente Administrativo", "Analista de Licitações", "Engenheiro Civil", "Contador",
                    "Assessor Jurídico", "Técnico em Enfermagem", "Arquiteta", "Auxiliar Administrativo",
                    "Coordenador de Compras", "Gerente de Contratos", "Farmacêutica", "Diretor de Obras"};

// Requirements of a technical sheet; %d is a figure of its own scale, %s a department.
const Lista kRequisitosCompra{
    "validade mínima de %d meses a contar da entrega", "embalagem com identificação do lote e da data de fabricação",
    "conforme norma ABNT NBR %d", "peso líquido mínimo de %d g", "dimensões aproximadas de %d x %d x %d mm",
    "garantia mínima de %d meses", "com registro na Anvisa", "entrega parcelada em até %d dias após o pedido",
    "produto atóxico e inodoro", "cor a definir pelo requisitante", "caixa de papelão reforçado com %d unidades",
    "amostra obrigatória para análise técnica", "certificado do Inmetro", "prazo de entrega de %d dias úteis",
    "fabricação nacional ou importado com manual em português", "rendimento mínimo de %d unidades"};
// Used by produto for lines whose nature is Servico. The requirement lists go through preencher,
// which has no case for %%: a doubled sign would come out doubled, so a percent sign is to be
// written once.
const Lista kRequisitosServico{
    "prazo de atendimento de até %d horas", "com %d profissionais alocados", "jornada de %d horas semanais",
    "atendimento em %d unidades da Secretaria de %s", "incluindo insumos e equipamentos de proteção",
    "relatório mensal de execução", "plantão aos sábados, domingos e feriados", "veículo com no máximo %d anos de uso",
    "equipe com supervisor a cada %d postos", "conforme convenção coletiva da categoria"};
const Lista kRequisitosObra{
    "inclusive transporte até %d km", "conforme projeto executivo, prancha %d/%d", "com fornecimento de material",
    "medição por área efetivamente executada", "referência DER-ES código %d", "incluindo escoramento e desforma",
    "em área urbana com interferências", "carga, descarga e espalhamento", "com ensaio de controle tecnológico a cada %d m³"};

// Every entry ends in " de " because orgaoPublico appends the name of a city directly.
const Lista kOrgaos{"Prefeitura Municipal de ", "Câmara Municipal de ", "Fundo Municipal de Saúde de ",
                    "Serviço Autônomo de Água e Esgoto de ", "Instituto de Previdência dos Servidores de "};
const Lista kOrgaosEstaduais{"Secretaria de Estado da Saúde do Espírito Santo",
                             "Secretaria de Estado da Educação do Espírito Santo",
                             "Departamento de Edificações e de Rodovias do Espírito Santo",
                             "Consórcio Público da Região Polo Sul - CIM Polo Sul",
                             "Consórcio Intermunicipal de Saúde da Região Metropolitana",
                             "Universidade Federal do Espírito Santo",
                             "Instituto Federal do Espírito Santo",
                             "Polícia Militar do Espírito Santo"};

const Lista kPrefixosEmpresa{"Capixaba", "Serrana", "Atlântica", "Nova Era", "Real", "Triunfo", "Aliança",
                             "Horizonte", "Mestre Álvaro", "Vale do Rio Doce", "Progresso", "Estrela", "Líder",
                             "Central", "Metropolitana", "Itapemirim", "Costa Azul", "Castelo", "Montanha",
                             "Pedra Azul", "Praia", "Santa Rita", "São Judas Tadeu", "Bom Jesus"};
const Lista kCurtosEmpresa{"Comércio", "Distribuidora", "Serviços", "Comercial", "Indústria e Comércio",
                           "Representações", "Atacadista", "Soluções", "Fornecimentos"};
const Lista kSufixosEmpresa{"Ltda", "Ltda", "Ltda", "Ltda - ME", "Ltda - EPP", "Eireli", "S/A", "ME", "Ltda."};

// Joins parts that are themselves draws. The elements of a braced list are evaluated from left to
// right, so the picks inside one call happen in the order they are written. The operands of a
// chain of + carry no such guarantee, and using one instead could change which entry lands where
// for the same seed.
std::string juntar(std::initializer_list<std::string> partes) {
    std::string r;
    for (const std::string& p : partes) r += p;
    return r;
}

// Copies modelo one byte at a time and replaces placeholders on the way. Each one is handled by
// itself, so a sentence may hold several, as the one with "Conselho Municipal de %s" and then "nº
// %d" does, and no argument list has to match the text.
std::string formatar(const char* modelo, Sorteio& s) {
    // Sentences carry at most one number or one name: the number is drawn at its own scale.
    std::string r;
    for (const char* p = modelo; *p; ++p) {
        if (p[0] == '%' && p[1] == 'd') {
            // escala spreads the figure evenly over magnitudes and the cast drops the fraction: a
            // draw in the middle gives sqrt(2 x 900), about 42, so roughly half of the numbers are
            // 42 or less and those in the hundreds are rarer.
            r += std::to_string(static_cast<long>(s.escala(2, 900)));
            ++p;
        } else if (p[0] == '%' && p[1] == 's') {
            r += s.um(kSecretarias);
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            r += '%';
            ++p;
        } else {
            r += *p;
        }
    }
    return r;
}

// A requirement with its figures drawn: each %d at a scale of its own, up to a few thousand.
std::string preencher(const char* modelo, Sorteio& s) {
    std::string r;
    for (const char* p = modelo; *p; ++p) {
        if (p[0] == '%' && p[1] == 'd') {
            // A wider range than in formatar: the middle draw is sqrt(2 x 5000), about 100. In "%d
            // x %d x %d mm" the three figures are three separate draws.
            r += std::to_string(static_cast<long>(s.escala(2, 5000)));
            ++p;
        } else if (p[0] == '%' && p[1] == 's') {
            r += s.um(kSecretarias);
            ++p;
        } else {
            r += *p;
        }
    }
    return r;
}

// Check digit by remainder 11 over the first n digits, with weights falling from pesoInicial. For
// a CPF the start is n + 1, so the last weight is 2: the digits 1 to 9 with weights 10 to 2 sum to
// 210, remainder 1, digit 0; with that 0 appended and the start at 11 the sum is 255, remainder 2,
// digit 9. d must hold at least n values.
int digitoVerificador(const int* d, int n, int pesoInicial, bool cnpj) {
    int soma = 0;
    for (int i = 0; i < n; ++i) {
        int peso = pesoInicial - i;
        // CNPJ weights run down to 2 and start over at 9. From 5 over twelve digits they are 5 4 3
        // 2 9 8 7 6 5 4 3 2, as position 4 gives 1 + 8 and position 11 gives -6 + 8. One addition
        // covers a single wrap, so n can be at most pesoInicial + 7, which both calls in cnpj
        // reach.
        if (cnpj && peso < 2) peso += 8;
        soma += d[i] * peso;
    }
    const int resto = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0.
    return resto < 2 ? 0 : 11 - resto;
}

}  // namespace

// Builds a first name, an optional second one, one to three surnames with their particles and, in
// 3% of cases, a closing Júnior or Filho. Nothing prevents the same name from coming out twice, so
// it can't serve as a key.
std::string nomePessoa(Sorteio& s) {
    std::string r = s.um(kPrenomes);
    if (s.chance(0.35)) r += std::string(" ") + s.um(kSegundosNomes);
    // Two surnames in 60% of the names; the remaining 40% split evenly, 20% with one and 20% with
    // three. The second chance is drawn only when the first fails, so the number of draws used
    // varies from name to name.
    const int sobrenomes = s.chance(0.6) ? 2 : (s.chance(0.5) ? 1 : 3);
    for (int i = 0; i < sobrenomes; ++i) {
        const std::string ligacao = s.um(kLigacoes);
        r += (ligacao == " " ? std::string(" ") : ligacao) + s.um(kSobrenomes);
    }
    if (s.chance(0.03)) r += s.chance(0.5) ? " Júnior" : " Filho";
    return r;
}

// Nine digits are drawn and the two check digits computed from them, so they agree with the rest.
// d[9] must be ready before d[10], whose sum covers it with weight 2. The text takes 14 characters
// plus the terminator, within the 16 of the buffer. Numbers may repeat between calls.
std::string cpf(Sorteio& s) {
    int d[11];
    for (int i = 0; i < 9; ++i) d[i] = static_cast<int>(s.entre(0, 9));
    d[9] = digitoVerificador(d, 9, 10, false);
    d[10] = digitoVerificador(d, 10, 11, false);
    char b[16];
    std::snprintf(b, sizeof b, "%d%d%d.%d%d%d.%d%d%d-%d%d", d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8], d[9],
                  d[10]);
    return b;
}

// Eight root digits, a four-digit branch and two check digits. The root 12345678 with branch 0001
// sums to 222, remainder 2, digit 9; with that 9 appended the sum is 237, remainder 6, digit 5, so
// the number ends in 0001-95. As in cpf, the second check digit covers the first, so their order
// is fixed.
std::string cnpj(Sorteio& s) {
    int d[14];
    for (int i = 0; i < 8; ++i) d[i] = static_cast<int>(s.entre(0, 9));
    d[8] = d[9] = d[10] = 0;
    // Only the last of the four branch digits varies: 0001 in 85% of the draws, otherwise 0002 to
    // 0009 evenly.
    d[11] = s.chance(0.85) ? 1 : static_cast<int>(s.entre(2, 9));
    d[12] = digitoVerificador(d, 12, 5, true);
    d[13] = digitoVerificador(d, 13, 6, true);
    char b[24];
    std::snprintf(b, sizeof b, "%d%d.%d%d%d.%d%d%d/%d%d%d%d-%d%d", d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8],
                  d[9], d[10], d[11], d[12], d[13]);
    return b;
}

// Keeps the digits and drops everything else, turning "29101-234" into "29101234"; a text with no
// digits gives an empty string. The cast is needed because isdigit accepts only values an unsigned
// char can hold, besides EOF, and the bytes of accented letters may be negative as char.
std::string soDigitos(const std::string& texto) {
    std::string r;
    for (char c : texto)
        if (std::isdigit(static_cast<unsigned char>(c))) r += c;
    return r;
}

// A mobile number is a 9, four digits from 8000 to 9999 and four more; a landline starts with 2 or
// 3 and has eight digits. The %03 and %04 widths pad small draws, so 7 prints as 0007 and the
// length stays fixed. entre returns long, which is why the formats say %ld.
std::string telefone(Sorteio& s, bool celular) {
    static const Lista ddd{"27", "27", "27", "28", "28", "31", "21", "11", "73"};
    char b[24];
    if (celular)
        std::snprintf(b, sizeof b, "(%s) 9%04ld-%04ld", s.um(ddd), s.entre(8000, 9999), s.entre(0, 9999));
    else
        std::snprintf(b, sizeof b, "(%s) %ld%03ld-%04ld", s.um(ddd), s.entre(2, 3), s.entre(0, 999), s.entre(0, 9999));
    return b;
}

// Derives an address from nome in two steps: a base of up to two words in lower-case ASCII, then
// either a personal mailbox at a public provider or a role mailbox at a domain made from the base.
// Two people of the same name may get the same address.
std::string email(Sorteio& s, const std::string& nome) {
    static const Lista dominios{"gmail.com", "hotmail.com", "yahoo.com.br", "outlook.com", "terra.com.br",
                                "uol.com.br", "bol.com.br"};
    static const Lista caixas{"contato", "comercial", "licitacao", "vendas", "financeiro", "atendimento"};
    // The first two words, plain letters only.
    std::string base;
    // palavras counts finished words and nova says that the current word has not yielded a letter
    // yet. With "Silva & Souza Comércio" the & leaves nova set, so the blank after it isn't
    // counted, Souza becomes the second word and the base is silva.souza.
    int palavras = 0;
    bool nova = true;
    for (std::size_t i = 0; i < nome.size() && palavras < 2; ++i) {
        const unsigned char c = static_cast<unsigned char>(nome[i]);
        if (c == ' ') {
            if (!nova) ++palavras;
            nova = true;
            continue;
        }
        // Bytes of 0x80 and above belong to accented letters and are dropped, not replaced, so
        // "Fábio" gives fbio. Testing the range first also keeps isalpha from judging those bytes
        // by the current locale.
        if (c < 0x80 && std::isalpha(c)) {
            // The dot goes in with the first letter of a later word, not at the blank, so the base
            // can't end in a dot or hold two in a row.
            if (nova && !base.empty()) base += '.';
            base += static_cast<char>(std::tolower(c));
            nova = false;
        }
    }
    if (base.empty()) base = "contato";
    if (s.chance(0.5)) return base + std::to_string(s.entre(1, 99)) + "@" + s.um(dominios);
    std::string dominio = base;
    // Hyphens keep the base within one domain label; with the dot, silva.souza would read as a
    // subdomain silva of souza.
    for (char& c : dominio)
        if (c == '.') c = '-';
    return std::string(s.um(caixas)) + "@" + dominio + (s.chance(0.7) ? ".com.br" : ".com");
}

std::string logradouro(Sorteio& s) {
    std::string nome = s.chance(0.35) ? std::string(s.um(kTitulos)) + nomePessoa(s) : s.um(kNomesLogradouro);
    return std::string(s.um(kTiposLogradouro)) + " " + nome;
}

std::string bairro(Sorteio& s) { return s.um(kBairros); }

// The leading 29 is fixed, so the code does not follow the city that cidade draws. Both parts are
// padded to three digits: draws of 7 and 45 print as 29007-045.
std::string cep(Sorteio& s) {
    char b[16];
    std::snprintf(b, sizeof b, "29%03ld-%03ld", s.entre(0, 999), s.entre(0, 999));
    return b;
}

std::string complemento(Sorteio& s) { return s.um(kComplementos); }

// Returns a reference into kCidades, not a copy. The second draw covers the full list, the first
// six included, so their share comes to 0.66 + 0.34 x 6/32, about 0.72.
const Cidade& cidade(Sorteio& s) {
    // Two in three suppliers are of the metropolitan region.
    if (s.chance(0.66)) return kCidades[static_cast<std::size_t>(s.entre(0, 5))];
    return s.um(kCidades);
}

// Hands out the table itself. It is filled while the program starts, so code that runs before main
// in another source file must not count on it being ready.
const std::vector<Cidade>& cidades() { return kCidades; }

const std::vector<Ramo>& ramos() { return kRamos; }

// Weighted pick: x is drawn below the sum of the weights, here 100, and each weight is taken off
// it until one is larger than what is left. For x = 50 the first six weights take 48, leaving 2,
// which is under the 7 of position 6. The sum is computed, so the weights may change without
// adding up to 100.
int sortearRamo(Sorteio& s) {
    int total = 0;
    for (int p : kPesosRamos) total += p;
    long x = s.entre(0, total - 1);
    for (std::size_t i = 0; i < kPesosRamos.size(); ++i) {
        if (x < kPesosRamos[i]) return static_cast<int>(i);
        x -= kPesosRamos[i];
    }
    // Not reached while no weight is negative, since x starts below their sum; it gives the
    // function a value on every path.
    return 0;
}

// One of six patterns with equal odds. Two of them, the pair of surnames and the individual
// entrepreneur, don't use the line at all, so a third of the names are built without it. ramo must
// be a valid position in kRamos; it is not checked.
std::string nomeEmpresa(Sorteio& s, int ramo) {
    const std::string linha = kRamos[static_cast<std::size_t>(ramo)].empresa;
    switch (s.entre(0, 5)) {
    case 0: return juntar({s.um(kSobrenomes), " & ", s.um(kSobrenomes), " ", s.um(kCurtosEmpresa), " ", s.um(kSufixosEmpresa)});
    case 1: return juntar({linha, " ", s.um(kSobrenomes), " ", s.um(kSufixosEmpresa)});
    case 2: return juntar({s.um(kPrefixosEmpresa), " ", linha, " ", s.um(kSufixosEmpresa)});
    case 3: {
        std::string sigla;
        for (long i = s.entre(2, 4); i > 0; --i) sigla += static_cast<char>('A' + s.entre(0, 25));
        return juntar({sigla, " ", linha, " ", s.um(kSufixosEmpresa)});
    }
    case 4:  // individual entrepreneur: the owner's name and the CNPJ root
        return juntar({nomePessoa(s), " ", std::to_string(s.entre(10000000, 99999999))});
    default: return juntar({s.um(kCurtosEmpresa), " ", s.um(kPrefixosEmpresa), " de ", linha, " ", s.um(kSufixosEmpresa)});
    }
}

// Drawn from 0 to 22, the city is one of the ES entries of kCidades, unlike cidade, which may
// return one of another state. The result is, for instance, "Câmara Municipal de Linhares". The
// state-wide bodies are complete names and get no city.
std::string orgaoPublico(Sorteio& s) {
    if (s.chance(0.3)) return s.um(kOrgaosEstaduais);
    const Cidade& c = kCidades[static_cast<std::size_t>(s.entre(0, 22))];
    return std::string(s.um(kOrgaos)) + c.nome;
}

// Composes an item from one template of the line: name, choice from a, choice from b, one to four
// requirements and a catalogue code, as in "Cimento Portland CP II-E-32, saco 50 kg; certificado
// do Inmetro; CATMAT 234567". Commas join the template's parts, and a semicolon introduces each
// requirement and the code.
Produto produto(Sorteio& s, int ramo) {
    const Base& b = s.um(kProdutos[static_cast<std::size_t>(ramo)]);
    Produto p;
    p.descricao = b.nome;
    if (!b.a.empty()) p.descricao += std::string(", ") + s.um(b.a);
    // The empty test comes first, so no chance is drawn for a template without a second list. When
    // there is one, 80% of the items use it.
    if (!b.b.empty() && s.chance(0.8)) p.descricao += std::string(", ") + s.um(b.b);
    // The register's technical sheet: a few requirements with their figures, and the
    // catalogue code the item was registered under.
    const Natureza n = kRamos[static_cast<std::size_t>(ramo)].natureza;
    // A Natureza added later would fall into the works requirements here but into the CATMAT code
    // below, as the two choices end in different defaults.
    const Lista& requisitos = n == Natureza::Compra ? kRequisitosCompra : n == Natureza::Servico ? kRequisitosServico
                                                                                                 : kRequisitosObra;
    // entre runs once, before the first turn. Requirements are drawn with replacement, so one may
    // appear twice in the same description with other figures.
    for (long k = s.entre(1, 4); k > 0; --k) p.descricao += "; " + preencher(s.um(requisitos), s);
    // The code is drawn and formatted before the chance that decides on using it, so leaving it
    // out doesn't alter the number of draws. Padding keeps the widths fixed: 1000 becomes "CATSER
    // 01000".
    char codigo[48];
    if (n == Natureza::Obra)
        std::snprintf(codigo, sizeof codigo, "; composição SINAPI %05ld", s.entre(1000, 99999));
    else if (n == Natureza::Servico)
        std::snprintf(codigo, sizeof codigo, "; CATSER %05ld", s.entre(1000, 27999));
    else
        std::snprintf(codigo, sizeof codigo, "; CATMAT %06ld", s.entre(200000, 480000));
    if (s.chance(0.8)) p.descricao += codigo;
    p.unidade = b.unidade;
    // Prices are spread by magnitude, then turned into whole cents: for 18 to 32 reais the middle
    // draw is sqrt(18 x 32) = 24 reais, stored as 2400.
    p.centavos = s.centavos(b.precoMin, b.precoMax);
    return p;
}

std::string secretaria(Sorteio& s) { return s.um(kSecretarias); }

std::string objetoContratacao(Sorteio& s, int ramo, const std::string& sec, bool registroPrecos, bool direta) {
    const Ramo& r = kRamos[static_cast<std::size_t>(ramo)];
    std::string acao;
    // There is no default: a new Natureza value needs a case of its own, or acao stays empty and
    // the text starts with the object.
    switch (r.natureza) {
    case Natureza::Compra: acao = registroPrecos ? "Registro de preços para futura e eventual aquisição de " : "Aquisição de "; break;
    case Natureza::Servico:
        acao = registroPrecos ? "Registro de preços para futura e eventual contratação de " : "Contratação de empresa especializada em ";
        break;
    case Natureza::Obra: acao = "Contratação de empresa de engenharia para a execução de "; break;
    }
    // Each entry ends in " de ", as sec is appended directly. Being static, these lists are built
    // on the first call and kept.
    static const Lista destinos{" para atender à Secretaria Municipal de ", " destinados à Secretaria Municipal de ",
                                " para uso das unidades da Secretaria Municipal de ", " em benefício da rede da Secretaria de "};
    static const Lista prazos{"", "", ", pelo período de 12 (doze) meses", ", com entregas parceladas conforme demanda",
                              ", pelo prazo de 180 (cento e oitenta) dias", ", para o exercício corrente"};
    // Every closing ends in a full stop, so whatever is added after it has to be a new sentence,
    // as the process number is.
    static const Lista fechos{", conforme especificações e quantitativos do Termo de Referência (Anexo I).",
                              ", de acordo com as condições do edital e seus anexos.",
                              ", nos termos do estudo técnico preliminar e do termo de referência.",
                              ", conforme descrição, quantidades e condições constantes do projeto básico.", "."};
    std::string r2 = acao + r.objeto + s.um(destinos) + sec;
    if (r.natureza == Natureza::Obra) {
        // Drawn in a statement of its own, so the street's draws are taken before those of the
        // district; within one chain of + that order isn't guaranteed.
        const std::string onde = logradouro(s);
        r2 += ", na " + onde + ", bairro " + bairro(s);
    }
    if (direta) r2 += s.chance(0.5) ? ", em caráter emergencial" : ", por dispensa em razão do valor";
    r2 += s.um(prazos);
    r2 += s.um(fechos);
    if (s.chance(0.3)) {
        const long numero = s.entre(1000, 99999);
        r2 += " Processo administrativo nº " + std::to_string(numero) + "/" + std::to_string(s.entre(2021, 2022)) + ".";
    }
    return r2;
}

// frases is an upper limit: with 3, one, two or three sentences come out with equal odds. It must
// be at least 1, since entre(1, 0) covers no values and would take a remainder by zero. Sentences
// are drawn with replacement and may repeat within a text.
std::string justificativa(Sorteio& s, int frases) {
    std::string r;
    for (long i = s.entre(1, frases); i > 0; --i) {
        if (!r.empty()) r += ' ';
        r += formatar(s.um(kFrases), s);
    }
    return r;
}

std::string motivoAditamento(Sorteio& s) { return s.um(kMotivosAditamento); }
std::string motivoAnulacao(Sorteio& s) { return s.um(kMotivosAnulacao); }
std::string motivoSuspensao(Sorteio& s) { return s.um(kMotivosSuspensao); }
std::string cargoServidor(Sorteio& s) { return s.um(kCargos); }

}  // namespace bench
