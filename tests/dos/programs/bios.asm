; Reads what the BIOS tells a text program: INT 11h and 12h, the data
; area's columns, rows, page, keyboard flags and cursor (moved by INT 10h
; and by the CRT controller, and read back from both), the controller's
; port; sets the tick count through INT 1Ah and reads the time back; asks
; for the mouse pointer's shape; then sets mode 7, writes 'M' straight
; into B000:0000 and prints the words it gathered on the second row.
org 100h
  mov di, results
  int 11h
  stosw
  int 12h
  stosw
  push ds
  mov ax, 40h
  mov ds, ax
  mov ax, [4Ah]
  mov bl, [84h]
  mov bh, [62h]
  mov cx, [17h]
  pop ds
  stosw
  mov ax, bx
  stosw
  mov ax, cx
  stosw
  ; The cursor to row 5, column 10 through INT 10h, read back from the
  ; data area and from the controller.
  mov ah, 02h
  xor bh, bh
  mov dx, 050Ah
  int 10h
  call bda_cursor
  call crtc_cursor
  ; To row 12, column 40 (1000 = 03E8h) through the controller, high half
  ; first, read back from the data area and INT 10h 03h.
  mov dx, 3D4h
  mov al, 0Eh
  out dx, al
  inc dx
  mov al, 03h
  out dx, al
  dec dx
  mov al, 0Fh
  out dx, al
  inc dx
  mov al, 0E8h
  out dx, al
  call bda_cursor
  mov ah, 03h
  xor bh, bh
  int 10h
  mov ax, dx
  stosw
  ; Just over an hour of ticks (65544 = 10008h), then the
  ; time: 01h 00h.
  mov ah, 01h
  mov cx, 1
  mov dx, 8
  int 1Ah
  mov ah, 2Ch
  int 21h
  mov ax, cx
  stosw
  mov ax, 9
  xor bx, bx
  xor cx, cx
  mov dx, pointer
  int 33h
  ; Mode 7: its memory, its controller port.
  mov ax, 0007h
  int 10h
  push ds
  mov ax, 40h
  mov ds, ax
  mov al, [49h]
  xor ah, ah
  mov bx, [63h]
  pop ds
  stosw
  mov ax, bx
  stosw
  push es
  mov ax, 0B000h
  mov es, ax
  mov word [es:0], 074Dh
  pop es
  mov ah, 02h
  xor bh, bh
  mov dx, 0100h
  int 10h
  mov si, results
.print:
  cmp si, di
  je .done
  lodsw
  call print_hex
  jmp .print
.done:
  mov ax, 4C00h
  int 21h

bda_cursor:
  push ds
  mov ax, 40h
  mov ds, ax
  mov ax, [50h]
  pop ds
  stosw
  ret

crtc_cursor:
  mov dx, 3D4h
  mov al, 0Eh
  out dx, al
  inc dx
  in al, dx
  mov ah, al
  dec dx
  mov al, 0Fh
  out dx, al
  inc dx
  in al, dx
  stosw
  ret

%include "lib.inc"
pointer dw 0
results times 16 dw 0
