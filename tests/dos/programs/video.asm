; Draws on the text video memory directly: every row its own letter and
; colour. Then scrolls a window up two lines with INT 10h 06h, writes a
; character with attribute at the cursor (09h), and puts the cursor at
; row 12 column 40 (0-based 11, 39) through the CRT controller.
org 100h
  mov ax, 0003h
  int 10h
  mov ax, 0B800h
  mov es, ax
  xor di, di
  mov bl, 'A'
  mov bh, 1
  mov dx, 25
row:
  mov cx, 80
  mov al, bl
  mov ah, bh
  rep stosw
  inc bl
  inc bh
  dec dx
  jnz row
  ; window: rows 4..9, columns 9..19 (0-based), attribute 4Eh
  mov ax, 0602h
  mov bh, 4Eh
  mov cx, 0409h
  mov dx, 0913h
  int 10h
  ; at 0-based row 20, column 5: 3 times '*' in 2Fh
  mov ah, 02h
  xor bh, bh
  mov dx, 1405h
  int 10h
  mov ax, 092Ah
  mov bx, 002Fh
  mov cx, 3
  int 10h
  ; the cursor at 11*80+39 through ports 3D4h/3D5h
  mov dx, 3D4h
  mov al, 0Eh
  out dx, al
  inc dx
  mov al, (11*80+39) >> 8
  out dx, al
  dec dx
  mov al, 0Fh
  out dx, al
  inc dx
  mov al, (11*80+39) & 0FFh
  out dx, al
  mov ax, 4C00h
  int 21h
