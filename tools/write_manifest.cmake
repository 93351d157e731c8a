# Lists every file of the generated resource folder, one path a line relative to it, into its
# manifest.txt: the game checks at start that each of them is there. The initial database is left
# out: the game builds it after this list is made, and builds its rows itself when it is missing.
file(GLOB_RECURSE files RELATIVE ${DIR} ${DIR}/*)
list(FILTER files EXCLUDE REGEX "^manifest\\.txt|\\.tmp|(^|/)\\.|^freecell_init\\.sqlite")
list(SORT files)
string(REPLACE ";" "\n" text "${files}")
file(WRITE ${DIR}/manifest.txt.tmp "${text}\n")
file(RENAME ${DIR}/manifest.txt.tmp ${DIR}/manifest.txt)
