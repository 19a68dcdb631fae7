@ECHO OFF
REM The user's guide of the TQ MENU system, shown by the document viewer.
READ.EXE TQMENU.DOC
