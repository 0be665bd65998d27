# The program's languages, in the order of the language list. Everything that
# exists once per language is made from this list: the string table's
# columns (the sample database and the start-up check), the language list
# and flags of the main window, the language sheets of the calculation
# workbooks, the data-sheet templates. A language's index in the list is its
# code (DatiLingua.CodiceLingua); its help page is chiller<NN>.html with NN
# = (2 x index + 1) x 10.
#
# One entry a language, fields separated by "|":
#   column     the column of the string table Lingue, the name of its sheet
#              in the calculation workbooks and of its data-sheet templates
#   list text  the text of the language list
#   flag       the picture of its flag (shell/ui/images/<flag>.png)
#   charset    the character set of the captions (204: Cyrillic)
#
# Adding a language: an entry here, then its texts: a column in every
# db/data/vantix_data/Lingue.*.csv file, a field on every line of
# resources/schede/testi.txt, resources/cartelle/comune/testi_<column>.txt,
# resources/program/chiller<NN>.html and the flag picture. The build refuses
# a string-table file or a line of testi.txt without the language.
set(VANTIX_LINGUE
    "ITALIANO|ITALIANO|Flagitaliano|0"
    "INGLESE|ENGLISH|FlagInglese|0"
    "FRANCESE|FRANÇAISE|FlagFrancese|0"
    "TEDESCO|DEUTSCH|FlagTedesco|0"
    "SPAGNOLO|ESPAÑOL|FlagSpagnolo|0"
    "RUSSO|RUSSIAN|FlagRusso|204")

# The columns alone, in list order.
set(VANTIX_LINGUE_COLONNE)
foreach(_lingua IN LISTS VANTIX_LINGUE)
  string(REPLACE "|" ";" _campi "${_lingua}")
  list(GET _campi 0 _colonna)
  list(APPEND VANTIX_LINGUE_COLONNE ${_colonna})
endforeach()
