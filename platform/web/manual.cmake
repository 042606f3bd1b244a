# The manual's page for the web folder: the text of DOC as it is, escaped
# for HTML, in TEMPLATE's place for it. cmake -DDOC=... -DTEMPLATE=... -DOUT=... -P manual.cmake
file(READ "${DOC}" MANUAL)
string(REPLACE "&" "&amp;" MANUAL "${MANUAL}")
string(REPLACE "<" "&lt;" MANUAL "${MANUAL}")
string(REPLACE ">" "&gt;" MANUAL "${MANUAL}")
configure_file("${TEMPLATE}" "${OUT}" @ONLY)
