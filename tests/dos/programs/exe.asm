; An MZ program: code and data in segments of their own, the data's
; segment fixed up by a relocation, a stack segment; exit code 9.
bits 16
header_start:
  db 'MZ'
  dw image_length % 512          ; bytes on the last page
  dw (image_length + 511) / 512  ; pages
  dw 1                           ; relocations
  dw header_paragraphs
  dw 0                           ; minimum extra paragraphs
  dw 0FFFFh                      ; maximum extra paragraphs
  dw stack_segment               ; SS, relative
  dw 100h                        ; SP
  dw 0                           ; checksum
  dw start - code_start          ; IP
  dw 0                           ; CS, relative
  dw relocations - header_start
  dw 0
relocations:
  dw data_fixup - code_start + 1, 0  ; the immediate of "mov ax, data"
  align 16, db 0
header_paragraphs equ ($ - header_start) / 16
code_start:
start:
data_fixup:
  mov ax, data_segment
  mov ds, ax
  mov ah, 09h
  mov dx, message - data_start
  int 21h
  mov ax, 4C09h
  int 21h
  align 16, db 0
data_start:
data_segment equ (data_start - code_start) / 16
message db 'Hello from an EXE', 13, 10, '$'
  align 16, db 0
stack_start:
stack_segment equ (stack_start - code_start) / 16
  times 100h db 0
image_length equ $ - header_start
