# Builds one close-control data-sheet template (.docx) from the parts in
# parti/ and the texts of testi.txt, for one language and one unit kind:
#   cmake -DLINGUA=ITALIANO -DCW=0 -DSORGENTE=<this folder> -DLAVORO=<scratch folder>
#         -DUSCITA=<file.docx> -P scheda.cmake
# CW=1 makes the chilled-water sheet (MODELLO_CW_<LINGUA>), CW=0 the
# direct-expansion one (MODELLO_<LINGUA>).
#
# The program fills the sheet by walking its tables cell by cell (see
# print/scheda_ccac.cpp): the number of cells of each row and of rows of each
# table below is what the walk counts on.
#  1. Header fields: one row of six cells (customer, reference, date).
#  2. Configuration and conditions: 38 rows of three cells (caption, unit,
#     value); the walk types the value cells of rows 7, 9, 15, 17 to 22, 24
#     and 25.
#  3. Technical data: a heading, the model row of four cells (the code in the
#     last), one row of three cells per result (42, chilled water 36) and a
#     closing note.
#  4, 5. Direct expansion: the standard and the low-noise remote condenser
#     (or dry cooler), each a title row of three cells, a row of column
#     captions and 13 rows of three cells; a heading and a note before the
#     title (table 5 also a blank row), a blank row after the last result.
#  4. Chilled water: notes, a heading and four blank lines.
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../lingue.cmake)
list(FIND VANTIX_LINGUE_COLONNE "${LINGUA}" indice)
if(indice LESS 0)
  message(FATAL_ERROR "unknown language ${LINGUA}")
endif()
math(EXPR colonna "${indice} + 1")
list(LENGTH VANTIX_LINGUE_COLONNE campiAttesi)
math(EXPR campiAttesi "${campiAttesi} + 1")

# The texts of the language: T_<key>.
file(STRINGS "${SORGENTE}/testi.txt" righe ENCODING UTF-8)
foreach(riga IN LISTS righe)
  if(riga MATCHES "^#" OR riga STREQUAL "")
    continue()
  endif()
  string(REPLACE "|" ";" campi "${riga}")
  list(LENGTH campi n)
  if(NOT n EQUAL campiAttesi)
    message(FATAL_ERROR "testi.txt: a line without its key and one text per language: ${riga}")
  endif()
  list(GET campi 0 chiave)
  list(GET campi ${colonna} testo)
  string(REPLACE "&" "&amp;" testo "${testo}")
  string(REPLACE "<" "&lt;" testo "${testo}")
  set(T_${chiave} "${testo}")
endforeach()

set(BLU 1F3864)
set(CHIARO EAF0F9)
set(X "")  # the body being built

# ---- cells and rows --------------------------------------------------------
# A cell: width in twips, grid columns spanned, paragraph style, text, and
# its look: "" the table's, a colour its shading, "nessuno" no borders,
# "aperta" shading without the inner vertical borders (heading rows).
function(cella larghezza span stile testo aspetto)
  set(c "<w:tc><w:tcPr><w:tcW w:w=\"${larghezza}\" w:type=\"dxa\"/>")
  if(span GREATER 1)
    string(APPEND c "<w:gridSpan w:val=\"${span}\"/>")
  endif()
  if(aspetto STREQUAL "nessuno")
    string(APPEND c "<w:tcBorders><w:top w:val=\"nil\"/><w:left w:val=\"nil\"/><w:bottom w:val=\"nil\"/><w:right w:val=\"nil\"/></w:tcBorders>")
  elseif(aspetto MATCHES "^aperta:(.*)$")
    string(APPEND c "<w:tcBorders><w:left w:val=\"nil\"/><w:right w:val=\"nil\"/></w:tcBorders><w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"${CMAKE_MATCH_1}\"/>")
  elseif(NOT aspetto STREQUAL "")
    string(APPEND c "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"${aspetto}\"/>")
  endif()
  string(APPEND c "<w:vAlign w:val=\"center\"/></w:tcPr><w:p><w:pPr><w:pStyle w:val=\"${stile}\"/></w:pPr>")
  if(NOT testo STREQUAL "")
    string(APPEND c "<w:r><w:t xml:space=\"preserve\">${testo}</w:t></w:r>")
  endif()
  string(APPEND c "</w:p></w:tc>")
  set(RIGA "${RIGA}${c}" PARENT_SCOPE)
endfunction()

function(chiudi_riga)
  set(X "${X}<w:tr><w:trPr><w:cantSplit/></w:trPr>${RIGA}</w:tr>" PARENT_SCOPE)
  set(RIGA "" PARENT_SCOPE)
endfunction()

function(tabella griglia)
  set(t "<w:tbl><w:tblPr><w:tblStyle w:val=\"TabellaDati\"/><w:tblW w:w=\"9638\" w:type=\"dxa\"/><w:tblLayout w:type=\"fixed\"/><w:tblLook w:val=\"0000\"/></w:tblPr><w:tblGrid>")
  foreach(w IN LISTS griglia)
    string(APPEND t "<w:gridCol w:w=\"${w}\"/>")
  endforeach()
  set(X "${X}${t}</w:tblGrid>" PARENT_SCOPE)
endfunction()

function(fine_tabella)
  set(X "${X}</w:tbl><w:p><w:pPr><w:rPr><w:sz w:val=\"12\"/></w:rPr></w:pPr></w:p>" PARENT_SCOPE)
endfunction()

# Rows of a table of three columns (caption, unit, value).
set(C1 5600)
set(C2 1400)
set(C3 2638)
macro(sezione testo)  # a heading over three cells
  cella(${C1} 1 Sezione "${testo}" "aperta:${BLU}")
  cella(${C2} 1 Sezione "" "aperta:${BLU}")
  cella(${C3} 1 Sezione "" "aperta:${BLU}")
  chiudi_riga()
endmacro()
macro(dato etichetta unita valore)
  cella(${C1} 1 Etichetta "${etichetta}" ${CHIARO})
  cella(${C2} 1 Unita "${unita}" "")
  cella(${C3} 1 Valore "${valore}" "")
  chiudi_riga()
endmacro()
macro(intestazioni)
  cella(${C1} 1 Etichetta "${T_descrizione}" D9E2F3)
  cella(${C2} 1 Unita "${T_um}" D9E2F3)
  cella(${C3} 1 Valore "${T_valore}" D9E2F3)
  chiudi_riga()
endmacro()
macro(righe_vuote n)  # lines left for the user
  foreach(i RANGE 1 ${n})
    cella(${C1} 1 Normale "" "")
    cella(${C2} 1 Normale "" "")
    cella(${C3} 1 Normale "" "")
    chiudi_riga()
  endforeach()
endmacro()
macro(titolo_tabella)  # the walk types the title into the first cell
  cella(${C1} 1 TitoloTabella "" "aperta:FFFFFF")
  cella(${C2} 1 TitoloTabella "" "aperta:FFFFFF")
  cella(${C3} 1 TitoloTabella "" "aperta:FFFFFF")
  chiudi_riga()
endmacro()
# One cell over the whole width.
macro(intera colonne stile testo aspetto)
  cella(9638 ${colonne} ${stile} "${testo}" "${aspetto}")
  chiudi_riga()
endmacro()

# ---- 1. header fields ------------------------------------------------------
tabella("1300;2500;1300;2200;900;1438")
cella(1300 1 Etichetta "${T_cliente}" ${CHIARO})
cella(2500 1 Normale "" "")
cella(1300 1 Etichetta "${T_riferimento}" ${CHIARO})
cella(2200 1 Normale "" "")
cella(900 1 Etichetta "${T_data}" ${CHIARO})
cella(1438 1 Valore "" "")
chiudi_riga()
fine_tabella()

# ---- 2. configuration and conditions (38 rows) ---------------------------
if(CW)
  set(tipo "${T_tipo_cw}")
  set(fluido "${T_fluido_cw}")
  set(riga20 "${T_acqua_calda}")
  set(sezione23 "${T_circuito}")
  set(riga24 "${T_valvola2}")
  set(riga25 "${T_valvola3}")
else()
  set(tipo "${T_tipo_dx}")
  set(fluido "${T_refrigerante}")
  set(riga20 "${T_acqua_cond}")
  set(sezione23 "${T_condensazione}")
  set(riga24 "${T_cond_remoto}")
  set(riga25 "${T_cond_acqua}")
endif()
tabella("${C1};${C2};${C3}")
sezione("${T_progetto}")                        # 0
dato("${T_impianto}" "" "")                     # 1
dato("${T_sigla}" "" "")                        # 2
dato("${T_quantita}" "${T_pezzi}" "")           # 3
dato("${T_installazione}" "" "")                # 4
sezione("${T_configurazione}")                  # 5
intestazioni()                                  # 6
dato("${T_flusso}" "" "")                       # 7  air-flow direction
dato("${T_tipo_unita}" "" "${tipo}")            # 8
dato("${fluido}" "" "")                         # 9  refrigerant
sezione("${T_opzioni}")                         # 10
dato("${T_resistenze}" "" "")                   # 11
dato("${T_umidificatore}" "" "")                # 12
dato("${T_pompa_condensa}" "" "")               # 13
sezione("${T_prestazioni}")                     # 14
dato("${T_potenza}" "kW" "")                    # 15 cooling capacity
sezione("${T_condizioni}")                      # 16
dato("${T_t_aria}" "°C" "")                     # 17
dato("${T_ur_aria}" "%" "")                     # 18
dato("${T_risc_elettrico}" "kW" "")             # 19
dato("${riga20}" "°C" "")                       # 20
dato("${T_acqua_refr}" "°C" "")                 # 21
dato("${T_glicole}" "%" "")                     # 22
sezione("${sezione23}")                         # 23
dato("${riga24}" "" "")                         # 24
dato("${riga25}" "" "")                         # 25
sezione("${T_accessori}")                       # 26
dato("${T_allagamento}" "" "")                  # 27
dato("${T_fumo}" "" "")                         # 28
dato("${T_seriale}" "" "")                      # 29
dato("${T_basamento}" "" "")                    # 30
dato("${T_plenum}" "" "")                       # 31
dato("${T_filtri}" "" "")                       # 32
dato("${T_doppia_alim}" "" "")                  # 33
sezione("${T_note}")                            # 34
righe_vuote(3)                                  # 35 - 37
fine_tabella()

# ---- 3. technical data ------------------------------------------------------
if(CW)
  set(risultati 36)
else()
  set(risultati 42)
endif()
tabella("4600;1000;1400;2638")
intera(4 Sezione "${T_dati_tecnici}" "${BLU}")
cella(4600 1 Etichetta "${T_modello}" "aperta:${CHIARO}")
cella(1000 1 Normale "" "aperta:${CHIARO}")
cella(1400 1 Normale "" "aperta:${CHIARO}")
cella(2638 1 Modello "" "aperta:${CHIARO}")
chiudi_riga()
foreach(i RANGE 1 ${risultati})
  cella(5600 2 Normale "" "")
  cella(1400 1 Unita "" "")
  cella(2638 1 Valore "" "")
  chiudi_riga()
endforeach()
intera(4 Nota "${T_nota_risultati}" "")
fine_tabella()

# ---- 4, 5. heat rejection, or the notes -----------------------------------
if(CW)
  tabella("${C1};${C2};${C3}")
  intera(3 Sezione "${T_note}" "${BLU}")
  foreach(i RANGE 1 4)
    intera(3 Normale "" "")
  endforeach()
  fine_tabella()
else()
  foreach(versione 1 2)
    tabella("${C1};${C2};${C3}")
    if(versione EQUAL 2)
      intera(3 Normale "" "nessuno")
    endif()
    intera(3 Sezione "${T_smaltimento}" "${BLU}")
    intera(3 Nota "${T_nota_cond}" "")
    titolo_tabella()
    intestazioni()
    foreach(i RANGE 1 13)
      dato("" "" "")
    endforeach()
    intera(3 Normale "" "nessuno")
    fine_tabella()
  endforeach()
endif()

# ---- the parts ---------------------------------------------------------------
set(NS "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"")
set(TESTA "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n")
if(CW)
  set(titolo "${T_titolo_cw}")
else()
  set(titolo "${T_titolo}")
endif()

file(REMOVE_RECURSE "${LAVORO}")
file(COPY "${SORGENTE}/parti/" DESTINATION "${LAVORO}")
file(WRITE "${LAVORO}/word/document.xml"
  "${TESTA}<w:document ${NS}><w:body>${X}<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId3\"/><w:footerReference w:type=\"default\" r:id=\"rId4\"/><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1418\" w:right=\"1134\" w:bottom=\"1134\" w:left=\"1134\" w:header=\"567\" w:footer=\"510\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>\n")
file(WRITE "${LAVORO}/word/header1.xml"
  "${TESTA}<w:hdr ${NS}><w:p><w:pPr><w:pStyle w:val=\"Titolo\"/></w:pPr><w:r><w:t xml:space=\"preserve\">${titolo}</w:t></w:r></w:p></w:hdr>\n")
file(WRITE "${LAVORO}/word/footer1.xml"
  "${TESTA}<w:ftr ${NS}><w:p><w:pPr><w:pStyle w:val=\"Piede\"/></w:pPr><w:r><w:t xml:space=\"preserve\">${T_pagina} </w:t></w:r><w:fldSimple w:instr=\" PAGE \"><w:r><w:t>1</w:t></w:r></w:fldSimple></w:p></w:ftr>\n")

file(GLOB_RECURSE parti RELATIVE "${LAVORO}" "${LAVORO}/*")
list(SORT parti)
get_filename_component(cartella_uscita "${USCITA}" DIRECTORY)
file(MAKE_DIRECTORY "${cartella_uscita}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${USCITA}.tmp" --format=zip ${parti}
                WORKING_DIRECTORY "${LAVORO}" RESULT_VARIABLE esito)
if(NOT esito EQUAL 0)
  message(FATAL_ERROR "cannot pack ${USCITA}")
endif()
file(RENAME "${USCITA}.tmp" "${USCITA}")
