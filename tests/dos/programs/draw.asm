; A full-screen program: sets the text mode, writes a title straight into
; video memory at row 10, column 30 (0-based 9, 29), waits for a key and
; ends with the key's character as its exit code.
org 100h
  mov ax, 0003h
  int 10h
  mov ax, 0B800h
  mov es, ax
  mov di, (9 * 80 + 29) * 2
  mov si, title
  mov ah, 1Eh
.next:
  lodsb
  or al, al
  jz .shown
  stosw
  jmp .next
.shown:
  xor ah, ah
  int 16h
  mov ah, 4Ch
  int 21h
title db 'A DOS program drawing', 0
