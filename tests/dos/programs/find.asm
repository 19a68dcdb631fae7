; Lists the names of DIR\*.* with find first and next (4Eh/4Fh), a line
; each, with their sizes.
org 100h
  mov ah, 1Ah
  mov dx, dta
  int 21h
  mov ah, 4Eh
  mov cx, 10h
  mov dx, spec
  int 21h
  jc done
next:
  mov si, dta + 1Eh
  call print_str
  mov si, space
  call print_str
  mov ax, [dta + 1Ah]
  call print_hex
  mov si, line_end
  call print_str
  mov ah, 4Fh
  int 21h
  jnc next
done:
  mov ax, 4C00h
  int 21h
%include "lib.inc"
spec db 'DIR\*.*', 0
space db ' ', 0
line_end db 13, 10, 0
dta times 43 db 0
